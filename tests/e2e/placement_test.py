#!/usr/bin/env python3
"""Under a real window manager (openbox): the main window opens centred on the
screen by its outer size, frame included, the About window a fifth of the
free height down, and the records window centred over the main window; the
main window can be maximised, and only then shows its blue around the game."""

import xinput
from game import CLIENT_HEIGHT, CLIENT_WIDTH, MAIN_CAPTION, start_game
from runner import Failure, check, log, main
from sandbox import Sandbox
import screen

ABOUT_CAPTION = "バージョン情報"


def half_of(free):
    """A free length rounded to a whole number (halves to even), then halved
    with the fraction dropped."""
    return int(round(free)) // 2 if free >= 0 else -(-int(round(free)) // 2)


def centred(screen_size, outer):
    return (half_of(screen_size[0] - outer[0]), half_of(screen_size[1] - outer[1]))


def about_place(screen_size, outer):
    return (half_of(screen_size[0] - outer[0]), half_of((screen_size[1] - outer[1]) * 0.4))


def wait_framed(sandbox, window, what):
    sandbox.wait_for(f"the frame around {what}",
                     lambda: sandbox.frame_extents(window) is not None, 10)


def wait_placed(sandbox, window, what, expected_corner):
    """Polls until the window's frame stands at the expected corner; fails
    with where it stands."""
    def placed():
        frame = sandbox.frame_geometry(window)
        return frame[:2] == expected_corner(frame[2:])
    try:
        sandbox.wait_for(f"{what} at its place", placed, 5)
    except Failure:
        frame = sandbox.frame_geometry(window)
        raise Failure(f"{what}: frame at {frame[:2]} (outer {frame[2:]}), "
                      f"expected {expected_corner(frame[2:])}")
    frame = sandbox.frame_geometry(window)
    log(f"{what}: frame {frame}, extents {sandbox.frame_extents(window)}")
    return frame


def windows_placed_by_their_frames(build_dir):
    with Sandbox("placement") as sandbox:
        sandbox.start_window_manager()
        size = sandbox.screen_size()
        game, window, _ = start_game(sandbox, build_dir)
        wait_framed(sandbox, window, "the main window")
        left, right, top, bottom = sandbox.frame_extents(window)
        check(top > 0, "openbox put no title bar on the main window")
        main_frame = wait_placed(sandbox, window, "the main window",
                                 lambda outer: centred(size, outer))

        # Help > About (Alt+H, then V).
        xinput.key(sandbox, window, "alt+h")
        xinput.key(sandbox, window, "v")
        about = sandbox.wait_window("the About window", 10, pid=game.pid, name=ABOUT_CAPTION)
        wait_framed(sandbox, about, "the About window")
        check(sandbox.frame_extents(about)[2] > 0, "openbox put no title bar on the About window")
        wait_placed(sandbox, about, "the About window", lambda outer: about_place(size, outer))
        xinput.key(sandbox, about, "Return")
        sandbox.wait_for("the About window to close",
                         lambda: about not in sandbox.visible_windows(game.pid), 10)

        # Game > Records (Alt+G, then R): centred over the main window's frame.
        xinput.key(sandbox, window, "alt+g")
        xinput.key(sandbox, window, "r")
        records = sandbox.wait_for(
            "the records window",
            lambda: next((w for w in sandbox.visible_windows(game.pid)
                          if w != window and sandbox.geometry(w)[2:] == (307, 202)), None), 10)

        def over_main(outer):
            return (main_frame[0] + (main_frame[2] - outer[0]) // 2,
                    main_frame[1] + (main_frame[3] - outer[1]) // 2)
        wait_placed(sandbox, records, "the records window", over_main)
        check(game.poll() is None, "the game ended")


def blue_points(sandbox, window, menu):
    image = screen.shot(sandbox, window)
    return image.points(0, menu, image.width, image.height - menu,
                        lambda r, g, b: r < 40 and g < 40 and b > 215)


def maximise_shows_blue_only_then(build_dir):
    with Sandbox("maximise") as sandbox:
        sandbox.start_window_manager()
        game, window, _ = start_game(sandbox, build_dir)
        wait_framed(sandbox, window, "the main window")
        allowed = sandbox.x("xprop", "-id", str(window), "_NET_WM_ALLOWED_ACTIONS")
        for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                       "_NET_WM_ACTION_MINIMIZE"):
            check(action in allowed, f"openbox does not offer {action}: {allowed.strip()}")
        normal = sandbox.geometry(window)
        menu = normal[3] - CLIENT_HEIGHT
        check(not blue_points(sandbox, window, menu), "blue shows while not maximised")

        xinput.request_maximised(sandbox, window, True)
        sandbox.wait_for("the main window to be maximised",
                         lambda: sandbox.geometry(window)[2] > CLIENT_WIDTH + 100, 10)
        width, height = sandbox.geometry(window)[2:]
        log(f"maximised: {width} x {height}")
        # The game in the middle, with blue on both sides of it (where it
        # stands and at which zoom, fit_test.py says).
        sandbox.wait_for("blue beside the panel",
                         lambda: len(blue_points(sandbox, window, menu)) > 1000, 10)
        image = screen.shot(sandbox, window)
        row = menu + (height - menu) // 2
        check(image.pixel(2, row) == (0, 0, 255), f"left of the panel shows {image.pixel(2, row)}")
        check(image.pixel(width - 3, row) == (0, 0, 255),
              f"right of the panel shows {image.pixel(width - 3, row)}")
        check(image.pixel(width // 2 - 150, row)[2] in range(110, 146), "the panel is not navy")

        xinput.request_maximised(sandbox, window, False)
        sandbox.wait_for("the main window back to its size",
                         lambda: sandbox.geometry(window)[2:] == normal[2:], 10)
        sandbox.wait_for("no blue once back to normal",
                         lambda: not blue_points(sandbox, window, menu), 10)
        check(game.poll() is None, "the game ended")


def zoom_keeps_the_window_on_screen_and_a_maximised_window_maximised(build_dir):
    with Sandbox("zoom-wm", screen=(1400, 1100)) as sandbox:
        sandbox.start_window_manager()
        size = sandbox.screen_size()
        game, window, _ = start_game(sandbox, build_dir)
        wait_framed(sandbox, window, "the main window")

        # Near the bottom-right corner, the larger window moves to stay whole
        # on the screen.
        sandbox.x("xdotool", "windowmove", "--sync", str(window), "1000", "600")
        xinput.key(sandbox, window, "ctrl+plus")
        sandbox.wait_for("the main window at 2x",
                         lambda: sandbox.geometry(window)[2] == 2 * CLIENT_WIDTH, 10)

        def whole_on_screen():
            left, top, width, height = sandbox.frame_geometry(window)
            return left >= 0 and top >= 0 and left + width <= size[0] and top + height <= size[1]
        sandbox.wait_for("the 2x window whole on the screen", whole_on_screen, 10)
        log(f"at 2x: frame {sandbox.frame_geometry(window)}")
        zoomed = sandbox.geometry(window)[2:]

        # Maximised, the game fills what it can; a zoom chosen then is the one
        # the window takes back, and leaves the window maximised.
        xinput.request_maximised(sandbox, window, True)
        sandbox.wait_for("the main window to be maximised",
                         lambda: sandbox.geometry(window)[2] > zoomed[0] + 100, 10)
        maximised = sandbox.geometry(window)[2:]
        xinput.key(sandbox, window, "ctrl+0")
        check(sandbox.geometry(window)[2:] == maximised,
              f"a zoom unmaximised the window: {sandbox.geometry(window)[2:]}")
        xinput.request_maximised(sandbox, window, False)
        sandbox.wait_for("the main window back at its 1x size",
                         lambda: sandbox.geometry(window)[2] == CLIENT_WIDTH, 10)
        log(f"back to normal: {sandbox.geometry(window)[2:]}")
        check(game.poll() is None, "the game ended")


CASES = {
    "windows_placed_by_their_frames_under_openbox": windows_placed_by_their_frames,
    "zoom_keeps_the_window_on_screen_and_a_maximised_window_maximised":
        zoom_keeps_the_window_on_screen_and_a_maximised_window_maximised,
    "main_window_maximises_under_openbox_showing_blue_only_then": maximise_shows_blue_only_then,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

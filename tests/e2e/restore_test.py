#!/usr/bin/env python3
"""Windows that come back: maximised or full screen (F11) and restored, the
main window stands where it stood, at its kept zoom's size and with its title
bar on the screen, at every zoom the screen takes, also when the zoom was
changed meanwhile. Without a window manager F11 covers the screen and comes
back the same way, and the zoom keys keep the window whole on the screen.
Dragged by a grip to another size, the window goes back to its size where it
stood."""

import os

import xinput
from game import CLIENT_WIDTH, program_folder, start_game
from runner import Failure, check, log, main
from sandbox import Sandbox


def wait_framed(sandbox, window):
    sandbox.wait_for("the frame around the main window",
                     lambda: sandbox.frame_extents(window) is not None, 10)


def zoom_of(sandbox, window):
    width = sandbox.geometry(window)[2]
    return width // CLIENT_WIDTH if width % CLIENT_WIDTH == 0 else None


def settings(program):
    try:
        with open(os.path.join(os.path.dirname(program), "SKORVANE.INI")) as kept:
            return kept.read()
    except FileNotFoundError:
        return ""


def least_size(sandbox, window):
    """The least size in the window's WM_NORMAL_HINTS, or None."""
    for line in sandbox.x("xprop", "-id", str(window), "WM_NORMAL_HINTS").splitlines():
        if "minimum size:" in line:
            width, _, height = line.split(":", 1)[1].split()
            return int(width), int(height)
    return None


def whole_on_screen(frame, size):
    left, top, width, height = frame
    return left >= 0 and top >= 0 and left + width <= size[0] and top + height <= size[1]


def wait_back(sandbox, window, what, normal, corner):
    """Polls until the window is back at its normal size with its frame at
    `corner`; fails saying where it stands."""
    def there():
        return (sandbox.geometry(window)[2:] == normal
                and sandbox.frame_geometry(window)[:2] == corner)
    # There to stay: on its way back the window may pass through its place.
    def back():
        return there() and stays(sandbox, there, 0.5)
    try:
        sandbox.wait_for(f"the window back after {what}", back, 10)
    except Failure:
        raise Failure(f"after {what} the window is {sandbox.geometry(window)[2:]} with its frame "
                      f"at {sandbox.frame_geometry(window)[:2]}; it was {normal} at {corner}")


def stays(sandbox, probe, seconds):
    """True when `probe` holds at every look for `seconds`."""
    try:
        sandbox.wait_for("a change", lambda: not probe(), seconds)
    except Failure:  # the deadline passing is the good outcome
        return True
    return False


def move_to(sandbox, window, x, y):
    """Moves the window as a player would and returns once it stays there:
    for its first seconds on the screen the game puts a window that the
    window manager set down elsewhere back in its place."""
    def there():
        return sandbox.geometry(window)[:2] == (x, y)
    def moved():
        sandbox.x("xdotool", "windowmove", "--sync", str(window), str(x), str(y))
        return there() and stays(sandbox, there, 0.5)
    sandbox.wait_for(f"the window to stay at {x},{y}", moved, 10)


def filled_and_back(sandbox, window, size, how):
    """Maximises the window (or F11) and restores it: it comes back where it
    stood. Returns where that was."""
    normal = sandbox.geometry(window)[2:]
    frame = sandbox.frame_geometry(window)
    if how == "maximise":
        xinput.request_maximised(sandbox, window, True)
        sandbox.wait_for("the window maximised",
                         lambda: sandbox.geometry(window)[2] >= size[0] - 10, 10)
    else:
        xinput.key(sandbox, window, "F11")
        sandbox.wait_for("the window on the whole screen",
                         lambda: sandbox.geometry(window) == (0, 0) + size, 10)
    log(f"{how}d: {sandbox.geometry(window)}")
    # The least size the window manager is told stays within the size the
    # window comes back at: else it restores the window at that first.
    def least_within():
        least = least_size(sandbox, window)
        return least is None or (least[0] <= normal[0] and least[1] <= normal[1])
    check(stays(sandbox, least_within, 0.5),
          f"{how}d, the window asks to be at least {least_size(sandbox, window)}, "
          f"larger than its {normal}")
    if how == "maximise":
        xinput.request_maximised(sandbox, window, False)
    else:
        xinput.key(sandbox, window, "F11")
    wait_back(sandbox, window, how, normal, frame[:2])
    check(whole_on_screen(sandbox.frame_geometry(window), size),
          f"after {how} the frame {sandbox.frame_geometry(window)} is not whole on the screen")
    log(f"back from {how}: frame {sandbox.frame_geometry(window)}")
    return frame


def round_trips_under_openbox(build_dir, size, zooms, place):
    with Sandbox(f"restore-{size[0]}", screen=size) as sandbox:
        sandbox.start_window_manager()
        program = program_folder(sandbox, build_dir)
        game, window, _ = start_game(sandbox, build_dir, program=program)
        wait_framed(sandbox, window)
        for zoom in zooms:
            if zoom_of(sandbox, window) != zoom:  # the zooms go up one at a time
                xinput.key(sandbox, window, "ctrl+plus")
                sandbox.wait_for(f"the window at {zoom}x",
                                 lambda: zoom_of(sandbox, window) == zoom, 10)
            # Where the player put it: scaled down so that it fits.
            x, y = place(zoom)
            move_to(sandbox, window, x, y)
            log(f"{zoom}x at {sandbox.geometry(window)}, frame {sandbox.frame_geometry(window)}")
            for how in ("maximise", "full screen", "maximise"):
                filled_and_back(sandbox, window, size, how)

        # The zoom chosen while maximised: back at that zoom's size, around
        # the place the window stood, moved in only as far as it must.
        frame = sandbox.frame_geometry(window)
        xinput.request_maximised(sandbox, window, True)
        sandbox.wait_for("the window maximised",
                         lambda: sandbox.geometry(window)[2] >= size[0] - 10, 10)
        xinput.key(sandbox, window, "ctrl+0")
        sandbox.wait_for("the game to keep 1x", lambda: "ZOOM=1\n" in settings(program), 10)
        xinput.request_maximised(sandbox, window, False)
        sandbox.wait_for("the window back at 1x", lambda: zoom_of(sandbox, window) == 1, 10)
        wait_back(sandbox, window, "a zoom chosen while maximised", sandbox.geometry(window)[2:],
                  frame[:2])
        log(f"1x chosen while maximised: frame {sandbox.frame_geometry(window)}")
        check(game.poll() is None, "the game ended")


def without_a_window_manager_f11_and_the_zoom_keys_keep_the_window_on_screen(build_dir):
    size = (1920, 1080)
    with Sandbox("restore-nowm", screen=size) as sandbox:
        game, window, _ = start_game(sandbox, build_dir)
        move_to(sandbox, window, 1500, 600)
        stood = filled_and_back(sandbox, window, size, "full screen")

        # Near the bottom-right corner, a larger zoom moves the window in.
        xinput.key(sandbox, window, "ctrl+plus")
        sandbox.wait_for("the window at 2x", lambda: zoom_of(sandbox, window) == 2, 10)
        sandbox.wait_for("the 2x window whole on the screen",
                         lambda: whole_on_screen(sandbox.frame_geometry(window), size), 10)
        at_two = sandbox.geometry(window)
        log(f"2x from {stood}: {at_two}")

        # Full screen, the zoom keys choose the zoom the window comes back at.
        xinput.key(sandbox, window, "F11")
        sandbox.wait_for("the window on the whole screen",
                         lambda: sandbox.geometry(window) == (0, 0) + size, 10)
        xinput.key(sandbox, window, "ctrl+minus")
        xinput.key(sandbox, window, "F11")
        sandbox.wait_for("the window back at 1x", lambda: zoom_of(sandbox, window) == 1, 10)
        sandbox.wait_for("the 1x window where the 2x one stood",
                         lambda: sandbox.geometry(window)[:2] == at_two[:2], 10)
        log(f"1x chosen in full screen: {sandbox.geometry(window)}")
        xinput.key(sandbox, window, "ctrl+plus")
        sandbox.wait_for("the window at 2x again", lambda: zoom_of(sandbox, window) == 2, 10)
        check(whole_on_screen(sandbox.frame_geometry(window), size),
              f"the 2x window {sandbox.geometry(window)} is not whole on the screen")
        check(game.poll() is None, "the game ended")


def a_dragged_size_goes_back_without_moving_the_window(build_dir):
    size = (1920, 1080)
    with Sandbox("restore-drag", screen=size) as sandbox:
        sandbox.start_window_manager()
        game, window, _ = start_game(sandbox, build_dir)
        wait_framed(sandbox, window)
        move_to(sandbox, window, 793, 315)
        normal = sandbox.geometry(window)[2:]
        frame = sandbox.frame_geometry(window)
        # Openbox's grips: the bottom corners of the frame, and its top-left
        # corner; each dragged 40 px outwards.
        left, top, width, height = frame
        for grip, (x, y), (dx, dy) in (
                ("the bottom-left grip", (left + 1, top + height - 2), (-40, 40)),
                ("the bottom-right grip", (left + width - 2, top + height - 2), (40, 40)),
                ("the top-left corner", (left + 1, top + 1), (-40, -40))):
            sandbox.x("xdotool", "mousemove", str(x), str(y))
            sandbox.x("xdotool", "mousedown", "1")
            for step in range(1, 5):
                sandbox.x("xdotool", "mousemove", str(x + dx * step // 4), str(y + dy * step // 4))
            dragged = sandbox.geometry(window)
            sandbox.x("xdotool", "mouseup", "1")
            check(dragged[2:] != normal, f"dragging {grip} did not resize the window")
            wait_back(sandbox, window, f"a drag of {grip}", normal, frame[:2])
            log(f"{grip}: {dragged} while dragged, then {sandbox.geometry(window)}")
        check(game.poll() is None, "the game ended")


CASES = {
    "maximised_and_full_screen_come_back_where_they_stood_on_1920x1080":
        lambda build_dir: round_trips_under_openbox(
            build_dir, (1920, 1080), (1, 2), lambda zoom: (793, 315) if zoom == 1 else (601, 71)),
    "maximised_and_full_screen_come_back_where_they_stood_on_3840x2160":
        lambda build_dir: round_trips_under_openbox(
            build_dir, (3840, 2160), (1, 2, 3), lambda zoom: (1587 // zoom, 630 // zoom)),
    "without_a_window_manager_f11_and_the_zoom_keys_keep_the_window_on_screen":
        without_a_window_manager_f11_and_the_zoom_keys_keep_the_window_on_screen,
    "a_dragged_size_goes_back_without_moving_the_window_under_openbox":
        a_dragged_size_goes_back_without_moving_the_window,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

#!/usr/bin/env python3
"""Sizes that fit the screen: a kept zoom too large for the screen opens at
the largest that fits and stays kept; so does a `--scale` too large for the
screen, which says so on standard error; a window larger than the screen
keeps its title bar and menus on it, with and without a window manager; the
zoom keys skip the sizes that do not fit; a zoom's round trip brings the
window back where it stood; maximised and full screen (F11) the game shows
at the largest zoom that fits, in the middle, with blue around it."""

import os

import screen
import xinput
from game import CLIENT_HEIGHT, CLIENT_WIDTH, program_folder, start_game
from runner import Failure, check, log, main
from sandbox import Sandbox

NAVY_BLUE = range(110, 146)  # the panel's navy, blue channel


def write_settings(program, text):
    with open(os.path.join(os.path.dirname(program), "SKORVANE.INI"), "w") as settings:
        settings.write(text)


def read_settings(program):
    with open(os.path.join(os.path.dirname(program), "SKORVANE.INI")) as settings:
        return settings.read()


def wait_framed(sandbox, window):
    sandbox.wait_for("the frame around the main window",
                     lambda: sandbox.frame_extents(window) is not None, 10)


def frame_on_screen(sandbox, window, size):
    left, top, width, height = sandbox.frame_geometry(window)
    return left >= 0 and top >= 0 and left + width <= size[0] and top + height <= size[1]


def stays(sandbox, probe, seconds=1.0):
    """True when `probe` holds at every look for `seconds`: for a key that
    must change nothing."""
    try:
        sandbox.wait_for("a change", lambda: not probe(), seconds)
    except Failure:  # the deadline passing is the good outcome
        return True
    return False


def kept_zoom_too_large_opens_at_the_largest_that_fits(build_dir):
    with Sandbox("fit-kept", screen=(1366, 768)) as sandbox:
        sandbox.start_window_manager()
        size = sandbox.screen_size()
        program = program_folder(sandbox, build_dir)
        write_settings(program, "[VIEW]\nZOOM=2\n")
        game, window, _ = start_game(sandbox, build_dir, program=program, zoom=1)
        wait_framed(sandbox, window)
        sandbox.wait_for("the 1x window whole on the screen",
                         lambda: frame_on_screen(sandbox, window, size), 10)
        log(f"kept 2x on {size}: opens at {sandbox.frame_geometry(window)}")
        # Ctrl+Plus offers nothing larger here; the kept 2x stays for a larger screen.
        xinput.key(sandbox, window, "ctrl+plus")
        check(stays(sandbox, lambda: sandbox.geometry(window)[2] == CLIENT_WIDTH),
              "Ctrl+Plus took a size that does not fit")
        check(read_settings(program) == "[VIEW]\nZOOM=2\n",
              f"the kept zoom changed: {read_settings(program)!r}")
        Sandbox.stop(game)

        # Asked for on the command line, 2x does not fit either: 1x, said on
        # standard error, the kept zoom left alone.
        game, window, _ = start_game(sandbox, build_dir, program=program, scale=2, zoom=1)
        wait_framed(sandbox, window)
        sandbox.wait_for("the 1x window whole on the screen",
                         lambda: frame_on_screen(sandbox, window, size), 10)
        log(f"--scale 2 on {size}: frame {sandbox.frame_geometry(window)}")
        with open(os.path.join(sandbox.root, "program.log"), encoding="utf-8",
                  errors="replace") as said:
            lines = [line for line in said.read().splitlines() if "--scale" in line]
        check(lines == [f"skorvane: --scale 2 does not fit this screen ({size[0]}x{size[1]});"
                        " showing 1x"], f"standard error said {lines!r}")
        check(read_settings(program) == "[VIEW]\nZOOM=2\n",
              f"the kept zoom changed: {read_settings(program)!r}")
        check(game.poll() is None, "the game ended")


def without_a_window_manager_a_larger_window_keeps_its_top_on_screen(build_dir):
    # A screen lower than the window at 1x, the smallest zoom, which is shown
    # in any case.
    with Sandbox("fit-nowm", screen=(640, 400)) as sandbox:
        game, window, _ = start_game(sandbox, build_dir)
        x, y, width, height = sandbox.geometry(window)
        log(f"1x on 640 x 400 without a window manager: {x},{y} {width} x {height}")
        check(y == 0 and 0 <= x, f"the window stands at {x},{y}: its menus are off the screen")
        check(game.poll() is None, "the game ended")


def zoom_round_trip_returns_the_window_to_its_place(build_dir):
    with Sandbox("fit-round-trip", screen=(2200, 1600)) as sandbox:
        sandbox.start_window_manager()
        game, window, _ = start_game(sandbox, build_dir)
        wait_framed(sandbox, window)
        sandbox.x("xdotool", "windowmove", "--sync", str(window), "300", "200")
        sandbox.wait_for("the window moved", lambda: sandbox.geometry(window)[:2] != (0, 0), 5)
        start = sandbox.frame_geometry(window)[:2]
        places = {1: start}
        for key, zoom in (("ctrl+plus", 2), ("ctrl+plus", 3), ("ctrl+minus", 2),
                          ("ctrl+minus", 1)):
            xinput.key(sandbox, window, key)
            sandbox.wait_for(f"the window at {zoom}x",
                             lambda: sandbox.geometry(window)[2] == zoom * CLIENT_WIDTH, 10)
            if zoom in places:
                try:
                    sandbox.wait_for(f"the window back where it stood at {zoom}x",
                                     lambda: sandbox.frame_geometry(window)[:2] == places[zoom], 5)
                except Failure:
                    raise Failure(f"at {zoom}x again the frame stands at "
                                  f"{sandbox.frame_geometry(window)[:2]}, not {places[zoom]}")
            else:
                sandbox.wait_for(f"the window placed at {zoom}x",
                                 lambda: sandbox.frame_geometry(window)[:2] != start, 5)
            places.setdefault(zoom, sandbox.frame_geometry(window)[:2])
            log(f"{zoom}x: frame at {sandbox.frame_geometry(window)[:2]}")
        check(sandbox.frame_geometry(window)[:2] == start,
              f"1x -> 3x -> 1x ends at {sandbox.frame_geometry(window)[:2]}, began at {start}")
        check(game.poll() is None, "the game ended")


def game_columns(sandbox, window, menu, zoom):
    """Where the navy panel starts and ends on a row through its middle."""
    image = screen.shot(sandbox, window)
    row = menu + (image.height - menu) // 2
    navy = [x for x in range(image.width)
            if image.pixel(x, row)[0] < 40 and image.pixel(x, row)[2] in NAVY_BLUE]
    return (navy[0], navy[-1], image.width) if navy else None


def centred_at(sandbox, window, menu, zoom):
    columns = game_columns(sandbox, window, menu, zoom)
    if columns is None:
        return False
    left, right, width = columns
    # The rink in the middle of the panel is not navy; the panel's outer
    # columns are, and the blue shows on both sides alike.
    return right - left + 1 == CLIENT_WIDTH * zoom and abs(left - (width - 1 - right)) <= 1


def filled_window_shows_the_largest_zoom_centred(build_dir, screen_size, zoom):
    with Sandbox(f"fit-fill-{screen_size[0]}", screen=screen_size) as sandbox:
        sandbox.start_window_manager()
        game, window, _ = start_game(sandbox, build_dir)
        wait_framed(sandbox, window)
        normal = sandbox.geometry(window)[2:]
        menu_1x = normal[1] - CLIENT_HEIGHT

        xinput.request_maximised(sandbox, window, True)
        sandbox.wait_for("the main window maximised",
                         lambda: sandbox.geometry(window)[2] > CLIENT_WIDTH + 100, 10)
        menu = menu_1x * zoom  # the menu bar grows with the zoom: about
        sandbox.wait_for(f"the game at {zoom}x in the middle of the maximised window",
                         lambda: centred_at(sandbox, window, menu, zoom), 10)
        log(f"maximised on {screen_size}: {game_columns(sandbox, window, menu, zoom)}")
        xinput.request_maximised(sandbox, window, False)
        sandbox.wait_for("the window back at its size",
                         lambda: sandbox.geometry(window)[2:] == normal, 10)

        xinput.key(sandbox, window, "F11")
        sandbox.wait_for("the window on the whole screen",
                         lambda: sandbox.geometry(window)[2:] == screen_size, 10)
        sandbox.wait_for(f"the game at {zoom}x in the middle of the screen",
                         lambda: centred_at(sandbox, window, menu, zoom), 10)
        log(f"full screen on {screen_size}: {game_columns(sandbox, window, menu, zoom)}")
        xinput.key(sandbox, window, "F11")
        sandbox.wait_for("the window back at its size after F11",
                         lambda: sandbox.geometry(window)[2:] == normal, 10)
        check(game.poll() is None, "the game ended")


CASES = {
    "kept_zoom_too_large_opens_at_the_largest_that_fits":
        kept_zoom_too_large_opens_at_the_largest_that_fits,
    "without_a_window_manager_a_larger_window_keeps_its_top_on_screen":
        without_a_window_manager_a_larger_window_keeps_its_top_on_screen,
    "zoom_round_trip_returns_the_window_to_its_place":
        zoom_round_trip_returns_the_window_to_its_place,
    "maximised_and_full_screen_on_1366x768_show_1x_centred":
        lambda build_dir: filled_window_shows_the_largest_zoom_centred(build_dir, (1366, 768), 1),
    "maximised_and_full_screen_on_1920x1080_show_2x_centred":
        lambda build_dir: filled_window_shows_the_largest_zoom_centred(build_dir, (1920, 1080), 2),
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

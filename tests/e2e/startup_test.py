#!/usr/bin/env python3
"""Start-up: the splash window shows alone, then the main window with its
versioned caption, after about six seconds or at once on a click."""

import time

import xinput
from game import CLIENT_HEIGHT, CLIENT_WIDTH, MAIN_CAPTION, SPLASH_SIZE, game_argv, program_folder
from runner import check, log, main
from sandbox import Sandbox


def start(sandbox, build_dir, extra=()):
    program = program_folder(sandbox, build_dir)
    started = time.monotonic()
    game = sandbox.spawn(game_argv(program) + list(extra))
    splash = sandbox.wait_window("the splash window", 15, pid=game.pid, size=SPLASH_SIZE)
    mapped = time.monotonic()
    log(f"splash mapped {mapped - started:.2f} s after start")
    # While the splash shows, it is the only window of the game on screen.
    for window in sandbox.visible_windows(game.pid):
        check(window == splash or sandbox.window_name(window) != MAIN_CAPTION,
              "the main window is visible while the splash shows")
    return game, splash, mapped


def splash_closes_by_itself(build_dir):
    with Sandbox("splash-timeout") as sandbox:
        game, splash, mapped = start(sandbox, build_dir)
        window = sandbox.wait_window("the main window", 20, pid=game.pid, name=MAIN_CAPTION)
        shown = time.monotonic() - mapped
        log(f"main window shown {shown:.2f} s after the splash")
        # Six ticks of one second from the splash's load; the splash maps a
        # moment after its load, and a loaded machine may be late.
        check(4.5 <= shown <= 12, f"main window came {shown:.2f} s after the splash, not about 6 s")
        check(splash not in sandbox.visible_windows(game.pid), "the splash is still visible")
        check(sandbox.geometry(window)[2] == 333, "main window is not 333 pixels wide")
        check(game.poll() is None, "the game ended by itself")


def click_closes_splash_at_once(build_dir):
    with Sandbox("splash-click") as sandbox:
        game, splash, mapped = start(sandbox, build_dir)
        x, y, width, height = sandbox.geometry(splash)
        xinput.click(sandbox, splash, width // 2, height // 2)
        clicked = time.monotonic()
        sandbox.wait_window("the main window", 10, pid=game.pid, name=MAIN_CAPTION)
        after = time.monotonic() - clicked
        log(f"main window shown {after:.2f} s after the click ({clicked - mapped:.2f} s after the splash)")
        check(clicked - mapped < 4, "the click came too late to tell it from the timeout")
        check(after < 3, f"main window came {after:.2f} s after the click, not at once")
        check(splash not in sandbox.visible_windows(game.pid), "the splash is still visible")


def window_options_keep_the_fixed_sizes(build_dir):
    # Qt's window geometry options would stretch the fixed-size windows to
    # whatever they ask (and the game's memory with them): they are ignored.
    with Sandbox("geometry-options") as sandbox:
        game, splash, mapped = start(sandbox, build_dir,
                                     ["-geometry", "99999x99999", "-qwindowgeometry", "4000x3000+0+0"])
        check(tuple(sandbox.geometry(splash)[2:]) == tuple(SPLASH_SIZE),
              f"the splash is {sandbox.geometry(splash)[2:]}")
        x, y, width, height = sandbox.geometry(splash)
        xinput.click(sandbox, splash, width // 2, height // 2)
        window = sandbox.wait_window("the main window", 10, pid=game.pid, name=MAIN_CAPTION)
        _, _, width, height = sandbox.geometry(window)
        log(f"main window {width} x {height}")
        check(width == CLIENT_WIDTH and height < CLIENT_HEIGHT + 40,
              f"the main window is {width} x {height}")
        check(game.poll() is None, "the game ended")


CASES = {
    "splash_then_main_window_after_six_seconds": splash_closes_by_itself,
    "click_on_splash_shows_main_window_at_once": click_closes_splash_at_once,
    "qt_window_geometry_options_keep_the_fixed_sizes": window_options_keep_the_fixed_sizes,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

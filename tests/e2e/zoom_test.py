#!/usr/bin/env python3
"""The game larger on a large screen: `--scale 2` shows the whole window twice
its size with the rink pixel for pixel doubled and the mallet still under the
pointer; Ctrl+Plus, Ctrl+0 and Ctrl+= resize it live, also in the middle of a
countdown; the zoom chosen with the keys is there again at the next start."""

import math
import os

import screen
import xinput
from game import (CLIENT_HEIGHT, CLIENT_WIDTH, DIGIT_AREA, IDLE_MESSAGE_AREA, RINK_ORIGIN,
                  RINK_SIZE, countdown_digit_shown, magenta_in, program_folder, start_game)
from runner import check, log, main
from sandbox import Sandbox
from screen import is_mallet_red

# Room for the game at 2x (666 x 892 and its menu bar).
LARGE_SCREEN = (1400, 1100)
MALLET_STOP = (60, 330)  # rink pixels, clear of the red centre circle and the goal arc


def rink_pixels(sandbox, window, rink, zoom):
    image = screen.shot(sandbox, window)
    return {(x, y): image.pixel(rink[0] + x, rink[1] + y)
            for y in range(RINK_SIZE[1] * zoom) for x in range(RINK_SIZE[0] * zoom)}


def in_idle_message(y):
    """The idle message is lettered at each zoom's own font size: it is not a
    doubled picture, so its band of rows is left out of the comparison."""
    _, top, _, height = IDLE_MESSAGE_AREA
    return top <= y < top + height


def wait_gone(sandbox, game):
    sandbox.wait_for("the game to end", lambda: game.poll() is not None, 5)


def scale_2_doubles_the_window_pixel_exact_and_the_mallet_follows(build_dir):
    with Sandbox("zoom-scale", screen=LARGE_SCREEN) as sandbox:
        program = program_folder(sandbox, build_dir)
        game, window, rink = start_game(sandbox, build_dir, program=program)
        single = rink_pixels(sandbox, window, rink, 1)
        Sandbox.stop(game)

        game, window, rink = start_game(sandbox, build_dir, program=program, scale=2)
        width, height = sandbox.geometry(window)[2:]
        log(f"at 2x the main window is {width} x {height}, the rink at {rink}")
        check(width == 2 * CLIENT_WIDTH, f"the window is {width} wide at 2x")
        double = rink_pixels(sandbox, window, rink, 2)
        compared = differing = 0
        for (x, y), colour in single.items():
            if in_idle_message(y):
                continue
            for dx in (0, 1):
                for dy in (0, 1):
                    compared += 1
                    differing += double[(2 * x + dx, 2 * y + dy)] != colour
        log(f"{differing} of {compared} rink pixels at 2x differ from the doubled 1x rink")
        check(differing == 0, f"{differing} rink pixels at 2x are not their 1x pixel doubled")
        check(not os.path.exists(os.path.join(os.path.dirname(program), "SKORVANE.INI")),
              "--scale wrote the settings file")

        # In a countdown the simulation runs: the mallet comes under the pointer.
        xinput.key(sandbox, window, "F2")
        target = (2 * MALLET_STOP[0], 2 * MALLET_STOP[1])
        xinput.move(sandbox, window, rink[0] + target[0], rink[1] + target[1])

        def mallet_at_pointer():
            image = screen.shot(sandbox, window)
            reach = 44
            found = image.points(rink[0] + target[0] - reach, rink[1] + target[1] - reach,
                                 2 * reach + 1, 2 * reach + 1, is_mallet_red)
            if len(found) < 200:
                return None
            centre = (sum(p[0] for p in found) / len(found) - rink[0],
                      sum(p[1] for p in found) / len(found) - rink[1])
            return centre if math.dist(centre, target) <= 6 else None
        centre = sandbox.wait_for("the mallet under the pointer at 2x", mallet_at_pointer, 10)
        log(f"mallet ring centred at ({centre[0]:.1f}, {centre[1]:.1f}) for the pointer at {target}")
        check(game.poll() is None, "the game ended")


def keys_resize_live_and_the_zoom_survives_a_restart(build_dir):
    with Sandbox("zoom-keys", screen=LARGE_SCREEN) as sandbox:
        program = program_folder(sandbox, build_dir)
        settings = os.path.join(os.path.dirname(program), "SKORVANE.INI")
        game, window, rink = start_game(sandbox, build_dir, program=program)

        def wait_width(width, what):
            sandbox.wait_for(what, lambda: sandbox.geometry(window)[2] == width, 10)
            log(f"{what}: {sandbox.geometry(window)[2:]}")

        # In the middle of a countdown, which goes on at the new size.
        xinput.move(sandbox, window, rink[0] + 120, rink[1] + 372)
        xinput.key(sandbox, window, "F2")
        sandbox.wait_for("the countdown", lambda: countdown_digit_shown(sandbox, window, rink), 10)
        xinput.key(sandbox, window, "ctrl+plus")
        wait_width(2 * CLIENT_WIDTH, "Ctrl+Plus doubles the window")
        menu = sandbox.geometry(window)[3] - 2 * CLIENT_HEIGHT
        zoomed = (2 * RINK_ORIGIN[0], menu + 2 * RINK_ORIGIN[1])
        going_on = sandbox.wait_for("the match going on at 2x",
                                    lambda: match_going_on(sandbox, window, zoomed), 10)
        log(f"at 2x the match goes on: {going_on}")
        xinput.key(sandbox, window, "ctrl+0")
        wait_width(CLIENT_WIDTH, "Ctrl+0 brings it back to 1x")
        xinput.key(sandbox, window, "ctrl+equal")
        wait_width(2 * CLIENT_WIDTH, "Ctrl+= doubles it again")
        check(game.poll() is None, "the game ended")

        sandbox.wait_for("the zoom in the settings file",
                         lambda: os.path.exists(settings) and "ZOOM=2" in open(settings).read(), 5)
        with open(settings) as text:
            log("settings file: " + text.read().replace("\n", " | "))

        # Game > Exit, and a new start without --scale: at 2x again.
        xinput.key(sandbox, window, "alt+g")
        sandbox.wait_for("the Game menu to open", lambda: len(sandbox.visible_windows(game.pid)) > 1, 3)
        sandbox.x("xdotool", "key", "x")
        wait_gone(sandbox, game)
        game, window, rink = start_game(sandbox, build_dir, program=program, zoom=2)
        log(f"restarted at {sandbox.geometry(window)[2:]}")


def match_going_on(sandbox, window, rink):
    """What shows that the match went on through the zoom, on the rink at 2x:
    a countdown digit, or (should the countdown be over on a slow machine) a
    drawn rink with the player's mallet and no idle message."""
    if magenta_in(sandbox, window, rink, DIGIT_AREA, 2) > 200:
        return "a countdown digit"
    image = screen.shot(sandbox, window)
    mallet = image.points(rink[0], rink[1] + 400, 480, 400, is_mallet_red)
    if len(mallet) > 200 and magenta_in(sandbox, window, rink, IDLE_MESSAGE_AREA, 2) == 0:
        return "play"
    return None


CASES = {
    "scale_2_doubles_the_window_pixel_exact_and_the_mallet_follows":
        scale_2_doubles_the_window_pixel_exact_and_the_mallet_follows,
    "keys_resize_live_and_the_zoom_survives_a_restart":
        keys_resize_live_and_the_zoom_survives_a_restart,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

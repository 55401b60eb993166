"""The game under test in a sandbox: its files and layout, its command line,
its start-up to the idle rink, and what its rink and windows show."""

import os
import re
import shutil

import screen
import xinput
from runner import check

# Layout of the main window: the client area is 333 x 446 below the menu bar,
# and the rink (240 x 400) stands at (40, 16) in it.
CLIENT_WIDTH = 333
CLIENT_HEIGHT = 446
RINK_ORIGIN = (40, 16)
RINK_SIZE = (240, 400)
SPLASH_SIZE = (235, 140)
# The version, from the top entry of debian/changelog, where it is written once.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "debian", "changelog"),
          encoding="utf-8") as _changelog:
    MAIN_CAPTION = "Skorvane! Ver." + re.match(r"skorvane \(([^)]+)\) ", _changelog.readline()).group(1)
SOUNDS = ("MeetWall.WAV", "Hit.WAV", "Smash.WAV", "GoalDrop.WAV")
# The game's random source is seeded with this in every test, so that the
# opponent plays the same way each run: what a run sees depends only on the
# input, not on the clock. The pace still varies with the machine's load.
# SKORVANE_E2E_SEED runs the tests with another seed.
GAME_SEED = int(os.environ.get("SKORVANE_E2E_SEED", "1"))
IDLE_MESSAGE_AREA = (0, 120, 241, 37)  # "Left Crick && Start!", in rink pixels
DIGIT_AREA = (52, 150, 117, 89)  # the countdown's digits, in rink pixels


def program_folder(sandbox, build_dir, name="game"):
    """The built program with its sounds and help page, copied to a folder
    of the sandbox's own, so that its records file is private to the test."""
    folder = os.path.join(sandbox.root, name)
    os.makedirs(folder)
    ui = os.path.join(build_dir, "ui")
    for file in ("skorvane",) + SOUNDS + ("help.html",):
        source = os.path.join(ui, file)
        check(os.path.isfile(source), f"missing from the build tree: {source}")
        shutil.copy2(source, folder)
    return os.path.join(folder, "skorvane")


def game_argv(program, seed=GAME_SEED, scale=None):
    """The command line of the game under test: seeded, so that it plays the
    same way every run; at a zoom when `scale` is given."""
    argv = [program, "--seed", str(seed)]
    if scale is not None:
        argv += ["--scale", str(scale)]
    return argv


def rink_origin(sandbox, window, zoom=1):
    """The rink's top-left corner in the window's own pixels: the client
    area sits below the menu bar, at the bottom of the window; at a zoom every
    length is `zoom` times larger."""
    _, _, width, height = sandbox.geometry(window)
    check(width == CLIENT_WIDTH * zoom,
          f"main window is {width} wide, not {CLIENT_WIDTH * zoom} (zoom {zoom})")
    menu = height - CLIENT_HEIGHT * zoom
    check(10 <= menu <= 40 * zoom, f"main window height {height} leaves no room for a menu bar")
    return RINK_ORIGIN[0] * zoom, menu + RINK_ORIGIN[1] * zoom


def start_game(sandbox, build_dir, program=None, cwd=None, env=None, seed=GAME_SEED, scale=None,
               zoom=None, extra=()):
    """Starts the game (at `scale` when given), clicks its splash away, waits
    until the main window shows the idle rink and returns (process, main
    window, rink origin in the window's pixels). `zoom` is the zoom the game
    is expected to show, `scale` or 1 unless said; `extra` are more options
    for the game."""
    zoom = zoom or scale or 1
    program = program or program_folder(sandbox, build_dir)
    game = sandbox.spawn(game_argv(program, seed, scale) + list(extra), cwd=cwd, env=env)
    splash_size = (SPLASH_SIZE[0] * zoom, SPLASH_SIZE[1] * zoom)
    splash = sandbox.wait_window("the splash window", 15, pid=game.pid, size=splash_size)
    xinput.click(sandbox, splash, splash_size[0] // 2, splash_size[1] // 2)
    window = sandbox.wait_window("the main window", 10, pid=game.pid, name=MAIN_CAPTION)
    rink = rink_origin(sandbox, window, zoom)

    # The first frames of a freshly mapped window may still be blank: wait for
    # the idle message drawn over the rink.
    sandbox.wait_for("the idle rink to be drawn",
                     lambda: magenta_in(sandbox, window, rink, IDLE_MESSAGE_AREA, zoom) > 100, 10)
    return game, window, rink


def magenta_in(sandbox, window, rink, area, zoom=1):
    """How many magenta pixels an area of the rink (rink pixels) shows."""
    left, top, width, height = (v * zoom for v in area)
    image = screen.shot(sandbox, window)
    return len(image.points(rink[0] + left, rink[1] + top, width, height, screen.is_magenta))


def countdown_digit_shown(sandbox, window, rink):
    return magenta_in(sandbox, window, rink, DIGIT_AREA) > 50


def other_windows(sandbox, game, main_window):
    """The game's visible windows besides its main window: a message box, a
    dialog or an open menu."""
    return [w for w in sandbox.visible_windows(game.pid) if w != main_window]

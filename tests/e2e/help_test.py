#!/usr/bin/env python3
"""F1 hands help.html to the desktop: with no desktop running, Qt asks
xdg-open, and a stub xdg-open first on PATH writes down what it was given;
with no xdg-open nor browser at all, F1 says so in a box.

During play the pace of the machine decides how the served puck runs (see
play_test.py): a goal before F1 is pressed is play, and its message takes the
keys; the test answers it and presses F1 again after the next serve."""

import filecmp
import os
import time
import urllib.parse

import screen
import xinput
from game import countdown_digit_shown, other_windows, program_folder, start_game
from runner import check, log, main
from sandbox import Sandbox
from screen import is_magenta

PAUSE_AREA = (4, 112, 237, 41)  # "PAUSE. !!", in rink pixels


def stub_xdg_open(sandbox):
    calls = os.path.join(sandbox.root, "xdg-open.calls")
    stub = os.path.join(sandbox.stubs, "xdg-open")
    with open(stub, "w") as out:
        out.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{calls}"\n')
    os.chmod(stub, 0o755)
    return calls


def calls_of(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.rstrip("\n") for line in f]


def check_help_url(url, program_folder):
    check(url.startswith("file://"), f"xdg-open got {url!r}, not a file URL")
    check(url.endswith("help.html"), f"xdg-open got {url!r}, not help.html")
    page = urllib.parse.unquote(urllib.parse.urlparse(url).path)
    check(os.path.isfile(page), f"the help page {page} does not exist")
    check(os.path.dirname(page) == program_folder,
          f"the page {page} is not the one beside the program in {program_folder}")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    check(text.lstrip().lower().startswith("<!doctype html>"), "the help page is not an HTML document")


def start(sandbox, build_dir):
    calls = stub_xdg_open(sandbox)
    program = program_folder(sandbox, build_dir)
    # Started from a folder holding help pages of its own, decoys: the one
    # beside the program is opened all the same.
    for name in ("help.html", "help_en.html"):
        with open(os.path.join(sandbox.home, name), "w") as decoy:
            decoy.write("<!DOCTYPE html><title>decoy</title>\n")
    game, window, rink = start_game(sandbox, build_dir, program=program, cwd=sandbox.home,
                                    env=sandbox.env(path_first=sandbox.stubs))
    return calls, os.path.dirname(program), game, window, rink


def f1_opens_help_page_beside_program(build_dir):
    with Sandbox("help-idle") as sandbox:
        calls, folder, game, window, rink = start(sandbox, build_dir)
        check(filecmp.cmp(os.path.join(folder, "help.html"), os.path.join(build_dir, "ui", "help.html"), shallow=False),
              "the copied help page differs from the build tree's")
        xinput.key(sandbox, window, "F1")
        sandbox.wait_for("xdg-open to be called", lambda: calls_of(calls), 10)
        got = calls_of(calls)
        log(f"xdg-open {got}")
        check(len(got) == 1, f"xdg-open was called {len(got)} times")
        check_help_url(got[0], folder)
        check(game.poll() is None, "the game ended after F1")


def f1_ignored_in_countdown_pauses_play(build_dir):
    with Sandbox("help-play") as sandbox:
        calls, folder, game, window, rink = start(sandbox, build_dir)
        xinput.move(sandbox, window, rink[0] + 120, rink[1] + 372)
        xinput.key(sandbox, window, "F2")
        sandbox.wait_for("the countdown", lambda: countdown_digit_shown(sandbox, window, rink), 10)
        xinput.key(sandbox, window, "F1")  # ignored while the countdown runs

        def paused():
            image = screen.shot(sandbox, window)
            left, top, width, height = PAUSE_AREA
            return len(image.points(rink[0] + left, rink[1] + top, width, height, is_magenta)) > 100

        # After the serve, F1 pauses the match and opens the page.
        deadline = time.monotonic() + 40
        while True:
            check(time.monotonic() < deadline, "F1 never opened the help page during play")
            sandbox.wait_for("the serve", lambda: not countdown_digit_shown(sandbox, window, rink), 15)
            check(not calls_of(calls), "F1 during the countdown opened the help page")
            xinput.key(sandbox, window, "F1")
            sandbox.wait_for("the page or a goal's message",
                             lambda: calls_of(calls) or other_windows(sandbox, game, window), 10)
            if calls_of(calls):
                break
            box = other_windows(sandbox, game, window)[0]
            log(f"a goal fell before F1: {sandbox.window_name(box)!r} answered, F1 again after the next serve")
            xinput.key(sandbox, box, "Return")
            sandbox.wait_for("the next countdown", lambda: countdown_digit_shown(sandbox, window, rink), 15)
        check_help_url(calls_of(calls)[0], folder)
        sandbox.wait_for("the pause notice", paused, 5)
        check(len(calls_of(calls)) == 1, f"xdg-open was called {len(calls_of(calls))} times")
        log("paused with the notice shown")


def f1_without_a_browser_says_so_in_a_box(build_dir):
    """With no xdg-open and no browser on PATH, the desktop cannot open the
    page: F1 shows the game's box saying so, and the game goes on."""
    with Sandbox("help-nobrowser") as sandbox:
        nothing = os.path.join(sandbox.root, "empty-path")
        os.makedirs(nothing)
        env = sandbox.env()
        env["PATH"] = nothing
        program = program_folder(sandbox, build_dir)
        game, window, rink = start_game(sandbox, build_dir, program=program, env=env)
        check(not other_windows(sandbox, game, window), "a window besides the main one before F1")
        xinput.key(sandbox, window, "F1")
        sandbox.wait_for("the box saying no browser started", lambda: other_windows(sandbox, game, window), 10)
        box = other_windows(sandbox, game, window)[0]
        check(sandbox.window_name(box) == "Skorvane!", f"the box is titled {sandbox.window_name(box)!r}")
        xinput.key(sandbox, box, "Return")
        sandbox.wait_for("the box to close", lambda: not other_windows(sandbox, game, window), 10)
        check(game.poll() is None, "the game ended after F1")
        log("F1 without a browser: the box showed and was answered")


CASES = {
    "f1_opens_help_page_beside_program": f1_opens_help_page_beside_program,
    "f1_without_a_browser_says_so_in_a_box": f1_without_a_browser_says_so_in_a_box,
    "f1_ignored_during_countdown_pauses_play_and_opens_page": f1_ignored_in_countdown_pauses_play,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

#!/usr/bin/env python3
"""The player away from the game, under a real window manager (openbox), with
another program (xmessage) to go to.

Leaving during the countdown holds it: the match's replay shows the pause the
leaving sent while the countdown ran, not one call of the countdown, the
simulation or the clock while the player was away, and the countdown going on
a whole second after the left button took it up; the replay proves.

With View > Pause when inactive off the match plays on while the player is
away, and the goal's box that opens then leaves the focus on the other
program; the game's window asks for attention instead. Back at the box, a
click gives it the focus and Return answers it."""

import os
import subprocess
import time

import xinput
from game import other_windows, program_folder, start_game
from runner import check, log, main
from sandbox import Sandbox


def other_program(sandbox):
    """xmessage at the screen's far corner, active; returns its window."""
    process = sandbox.spawn(["xmessage", "-geometry", "+700+500", "another program"],
                            log_name="xmessage")
    del process  # xmessage tells no pid: found by its name
    window = sandbox.wait_window("the other program's window", 10, name="xmessage")
    activate(sandbox, window)
    return window


def activate(sandbox, window):
    sandbox.x("xdotool", "windowactivate", "--sync", str(window))


def active_window(sandbox):
    return int(sandbox.x("xdotool", "getactivewindow").strip())


def read_events(path):
    """The replay's events as (ms, word, rest) each."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("events ")) + 1
    events = []
    for line in lines[start:]:
        if line == "done":
            break
        ms, _, rest = line.partition(" ")
        word, _, rest = rest.partition(" ")
        events.append((int(ms), word, rest))
    return lines[0], events


def leaving_in_the_countdown_holds_it_until_the_player_is_back(build_dir):
    with Sandbox("away-countdown") as sandbox:
        sandbox.start_window_manager()
        program = program_folder(sandbox, build_dir)
        game, window, rink = start_game(sandbox, build_dir, program=program)
        elsewhere = other_program(sandbox)
        activate(sandbox, window)

        xinput.key(sandbox, window, "F2")
        time.sleep(2.5)  # "2" shows
        activate(sandbox, elsewhere)
        time.sleep(6)  # the serve would have come 2.5 s ago
        activate(sandbox, window)
        xinput.click(sandbox, window, rink[0] + 120, rink[1] + 330)
        # "2" again for a second, "1", "0" and the serve 3 s after the press;
        # Start half a second into play, before any goal can come, ends the
        # match: its replay is kept.
        time.sleep(3.5)
        xinput.key(sandbox, window, "F2")
        replay = os.path.join(os.path.dirname(program), "replays", "last.replay")
        sandbox.wait_for("the match's replay", lambda: os.path.isfile(replay), 10)
        time.sleep(0.5)

        header, events = read_events(replay)
        check(header == "skorvane-replay 3", f"the replay's header is {header!r}")
        pauses = [e for e in events if e[1] == "pause"]
        check(pauses, "leaving sent no pause")
        left_at = pauses[0][0]
        back = next((e for e in events if e[0] > left_at and e[1] == "press"), None)
        check(back is not None and back[2].startswith("rink 1"), "no left press after the leaving")
        back_at = back[0]

        def calls(word, after, before):
            return [e[0] for e in events if e[1] == word and after < e[0] < before]
        end = events[-1][0] + 1
        log(f"left at {left_at} ms, back at {back_at} ms")
        check(len(calls("countdown", 0, left_at)) == 2, "the leaving did not come at the \"2\"")
        check(back_at - left_at > 4000, "the player was not away long")
        for word in ("tick", "countdown", "clock"):
            check(not calls(word, left_at, back_at), f"{word} calls while the player was away")
        after = calls("countdown", back_at, end)
        check(len(after) == 3, f"{len(after)} countdown calls after the press, not 3 to the serve")
        check(after[0] - back_at >= 900, f"the countdown went on {after[0] - back_at} ms after the press")
        check(not calls("clock", 0, after[-1]), "the clock ran before the serve")

        verdict = sandbox.run([program, "--verify-replay", replay], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
        check(verdict.returncode == 0 and "PROVED" in verdict.stdout,
              f"the replay does not prove: {verdict.stdout} {verdict.stderr}")
        game.terminate()


def a_box_opened_while_away_leaves_the_focus_on_the_other_program(build_dir):
    with Sandbox("away-box") as sandbox:
        sandbox.start_window_manager()
        program = program_folder(sandbox, build_dir)
        with open(os.path.join(os.path.dirname(program), "SKORVANE.INI"), "w",
                  encoding="utf-8") as ini:
            ini.write("[VIEW]\nPAUSEINACTIVE=0\n")
        game, window, rink = start_game(sandbox, build_dir, program=program)
        elsewhere = other_program(sandbox)
        activate(sandbox, window)

        # The player's mallet parked in a corner, and away during the
        # countdown: the match runs on, and a goal comes before long.
        xinput.move(sandbox, window, rink[0] + 10, rink[1] + 390)
        xinput.key(sandbox, window, "F2")
        time.sleep(1)
        activate(sandbox, elsewhere)
        xinput.move(sandbox, elsewhere, 5, 5)

        box = sandbox.wait_for("a goal's box", lambda: other_windows(sandbox, game, window), 90)
        time.sleep(1)  # whatever the window manager does with it, it has done
        log(f"box {box}; active {active_window(sandbox)}, the other program {elsewhere}")
        check(active_window(sandbox) == elsewhere,
              f"the box took the focus: the active window is {active_window(sandbox)}")
        state = sandbox.x("xprop", "-id", str(window), "_NET_WM_STATE")
        check("_NET_WM_STATE_DEMANDS_ATTENTION" in state,
              f"the game's window does not ask for attention: {state.strip()}")

        # Back: a click on the box gives it the focus, and Return answers it.
        _, _, width, height = sandbox.geometry(box[0])
        xinput.click(sandbox, box[0], width // 2, height // 4)
        sandbox.wait_for("the box to take the focus", lambda: active_window(sandbox) == box[0], 10)
        sandbox.x("xdotool", "key", "Return")
        sandbox.wait_for("the box to close", lambda: not other_windows(sandbox, game, window), 10)
        game.terminate()


if __name__ == "__main__":
    raise SystemExit(main({
        "leaving_in_the_countdown_holds_it_until_the_player_is_back":
            leaving_in_the_countdown_holds_it_until_the_player_is_back,
        "a_box_opened_while_away_leaves_the_focus_on_the_other_program":
            a_box_opened_while_away_leaves_the_focus_on_the_other_program,
    }))

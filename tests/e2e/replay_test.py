#!/usr/bin/env python3
"""A match played in the real program through real X input is kept as
replays/last.replay, and played back headless from that file it goes through
the very same states: the digest of the state after every tick, which the
game logs with --trace-hashes, is the same tick for tick, and
--verify-replay proves the file's claim.

The match: a seeded game, a Start, pointer moves on a script, a goal's box
answered late, a pause by the right button and a resume by the left, and
the Start that cuts it short (which keeps it). How the match goes depends on
the machine's pace (how many ticks fall in each countdown, where the pointer
is at each tick); whatever it does, its replay must do the same.

Likewise for a win that sets a record: a player that watches the rink plays
level 0 until it wins (a lost or hopeless match makes way for another),
answers the boxes, types its name into the name entry and closes the
records window; the winning match is kept as replays/level0.replay and as
last.replay, goes through the game's own states tick for tick when played
back, and proves the record under the name typed.

Watched in the window, a replay leaves the idle rink as it was after each way
of stopping it; and while it plays, a click on the menu bar opens the menu
and Ctrl+Plus zooms it, with the replay going on, until a click on the rink
ends it."""

import math
import os
import subprocess
import threading
import time

import screen
import xinput
from game import (CLIENT_HEIGHT, CLIENT_WIDTH, IDLE_MESSAGE_AREA, RINK_ORIGIN, magenta_in,
                  other_windows, start_game)
from runner import check, log, main
from sandbox import Sandbox
from tracker import Tracker

# Pointer stops over the rink (rink pixels), visited in turn.
SWEEP = [(60 + 120 * (0.5 + 0.5 * math.sin(i * 0.7)), 300 + 60 * math.sin(i * 1.3))
         for i in range(40)]


def read_hashes(path):
    """The matches of a digest file: a list of tick digests each, for the
    matches that ended (a "match" line, the ticks, an "end" line)."""
    matches, current = [], None
    if not os.path.exists(path):
        return matches
    with open(path) as text:
        for line in text:
            line = line.strip()
            if line == "match":
                current = []
            elif line == "end" and current is not None:
                matches.append(current)
                current = None
            elif current is not None and line:
                current.append(line)
    return matches


def answer_boxes(sandbox, game, window, late_s):
    """Answers every box the game has open, each `late_s` after it was seen."""
    answered = 0
    while True:
        boxes = other_windows(sandbox, game, window)
        if not boxes:
            return answered
        time.sleep(late_s)
        xinput.key(sandbox, boxes[-1], "Return")
        sandbox.wait_for("the box to close",
                         lambda: boxes[-1] not in sandbox.visible_windows(game.pid), 5)
        answered += 1


def verify(sandbox, program, replay, hashes):
    env = sandbox.env()
    del env["DISPLAY"]
    env.pop("QT_QPA_PLATFORM", None)
    done = subprocess.run([program, "--verify-replay", replay, "--trace-hashes", hashes], env=env,
                          capture_output=True, text=True, timeout=60)
    log("verify: " + done.stdout.replace("\n", " | ") + done.stderr.strip())
    return done


def played_match_replays_tick_for_tick(build_dir):
    with Sandbox("replay-played", deadline_s=100) as sandbox:
        played = os.path.join(sandbox.root, "played.hashes")
        game, window, rink = start_game(sandbox, build_dir, extra=["--trace-hashes", played])
        program = os.path.join(sandbox.root, "game", "skorvane")
        replay = os.path.join(sandbox.root, "game", "replays", "last.replay")
        xinput.move(sandbox, window, rink[0] + 120, rink[1] + 330)
        xinput.key(sandbox, window, "F2")
        started = time.monotonic()
        stop = 0

        def sweep_for(seconds):
            nonlocal stop
            until = time.monotonic() + seconds
            while time.monotonic() < until:
                if other_windows(sandbox, game, window):
                    return True
                x, y = SWEEP[stop % len(SWEEP)]
                stop += 1
                xinput.move(sandbox, window, rink[0] + int(x), rink[1] + int(y))
                time.sleep(0.07)
            return False

        # Play until a goal's box opens; it is answered late.
        goal = False
        while not goal and time.monotonic() - started < 45:
            goal = sweep_for(1.0)
        check(goal, "no goal in 45 s of play")
        log(f"a goal's box after {time.monotonic() - started:.1f} s")
        answer_boxes(sandbox, game, window, late_s=1.5)

        # Through the countdown to play, then a pause by the right button and
        # a resume by the left; boxes that open meanwhile are answered.
        paused = False
        while not paused and time.monotonic() - started < 70:
            if sweep_for(5.5):
                answer_boxes(sandbox, game, window, late_s=0.5)
                continue
            xinput.click(sandbox, window, rink[0] + 120, rink[1] + 330, button=3)
            time.sleep(1.0)
            if other_windows(sandbox, game, window):
                answer_boxes(sandbox, game, window, late_s=0.5)
                continue
            xinput.click(sandbox, window, rink[0] + 120, rink[1] + 330, button=1)
            paused = True
        check(paused, "no time to pause in play")
        sweep_for(1.5)
        answer_boxes(sandbox, game, window, late_s=0.3)

        # Start cuts the match short: it is kept, and a new one begins. A
        # goal's box that opened just before takes the key instead: it is
        # answered and Start pressed again (the new match's countdown leaves
        # no time for another goal before the digests are written).
        xinput.key(sandbox, window, "F2")
        until = time.monotonic() + 10
        while not read_hashes(played):
            check(time.monotonic() < until, "waiting for the match's digests: timed out after 10 s")
            if other_windows(sandbox, game, window):
                answer_boxes(sandbox, game, window, late_s=0.1)
                xinput.key(sandbox, window, "F2")
            time.sleep(0.05)
        sandbox.wait_for("last.replay", lambda: os.path.exists(replay), 5)
        check(game.poll() is None, "the game ended during the match")

        ticks = read_hashes(played)[0]
        log(f"the match played {len(ticks)} ticks")
        check(len(ticks) > 200, f"only {len(ticks)} ticks were played")
        with open(replay) as text:
            head = text.read(4096)
        log("replay begins: " + " | ".join(head.splitlines()[:17]))
        check("\nend start " in head, "the replay does not claim a match cut short by Start")

        replayed = os.path.join(sandbox.root, "replayed.hashes")
        done = verify(sandbox, program, replay, replayed)
        check(done.returncode == 0, f"--verify-replay ended with {done.returncode}")
        check("PROVED" in done.stdout, "the replay was not proved")
        again = read_hashes(replayed)
        check(len(again) == 1, f"the replay logged {len(again)} matches, not 1")
        first = next((i for i, (a, b) in enumerate(zip(ticks, again[0])) if a != b), None)
        check(first is None, f"tick {first} differs: played {ticks[first] if first is not None else ''},"
                             f" replayed {again[0][first] if first is not None else ''}")
        check(len(again[0]) == len(ticks),
              f"the replay has {len(again[0])} ticks, the match {len(ticks)}")
        log(f"all {len(ticks)} ticks agree")

        # A doctored copy: the score it claims was never played.
        doctored = os.path.join(sandbox.root, "doctored.replay")
        with open(replay) as text, open(doctored, "w") as out:
            for line in text:
                out.write("end win 7 0 \"1:00\"\n" if line.startswith("end ") else line)
        done = verify(sandbox, program, doctored, os.path.join(sandbox.root, "doctored.hashes"))
        check(done.returncode == 1, f"a doctored replay gave {done.returncode}, not 1")


NAME_ENTRY_SIZE = (309, 88)
RECORDS_SIZE = (307, 202)
RECORD_NAME = "Kestrel"
TO_WIN_S = 200  # the time the tracker has to win a match
GIVE_UP_BEHIND = 3  # goals behind at which a match is cut short for a new one


def idle_shown(tracker):
    tracker.grab()
    return tracker.idle_message_shown()


class BoxWatch:
    """Asks a few times a second, beside the play, which of the game's
    windows besides the main window show: asking through xdotool is too slow
    for the player's own loop."""

    def __init__(self, sandbox, game, window):
        self.boxes = []
        self._stop = threading.Event()
        top_level = {}  # window -> whether the root window is its parent

        def is_top_level(w):
            # Once a dialog has opened, the main window's menu bar and client
            # area may show as native child windows of their own: not boxes.
            if w not in top_level:
                tree = sandbox.x("xwininfo", "-children", "-id", str(w))
                top_level[w] = "Parent window id:" in tree and \
                    "(the root window)" in tree.split("Parent window id:")[1].splitlines()[0]
            return top_level[w]

        def watch():
            while not self._stop.wait(0.25):
                try:
                    self.boxes = [w for w in other_windows(sandbox, game, window) if is_top_level(w)]
                except (OSError, subprocess.SubprocessError, ValueError, IndexError):
                    continue  # a look that failed (a window gone meanwhile): the next one counts
        self._thread = threading.Thread(target=watch, daemon=True)
        self._thread.start()

    def stop(self):
        self._stop.set()
        self._thread.join(5)


def record_win_replays_tick_for_tick_with_the_name(build_dir):
    with Sandbox("replay-record", deadline_s=TO_WIN_S + 60) as sandbox:
        played = os.path.join(sandbox.root, "played.hashes")
        game, window, rink = start_game(sandbox, build_dir, extra=["--trace-hashes", played])
        folder = os.path.join(sandbox.root, "game")
        program = os.path.join(folder, "skorvane")
        record_replay = os.path.join(folder, "replays", "level0.replay")
        last_replay = os.path.join(folder, "replays", "last.replay")
        x, y, _, _ = sandbox.geometry(window)
        tracker = Tracker(sandbox.display, (x + rink[0], y + rink[1]))
        watch = BoxWatch(sandbox, game, window)
        started_at = time.monotonic()
        started = ended = 0  # matches begun, matches over
        goals = [0, 0]  # the player's and the opponent's in this match, as the test saw them
        last_puck = None
        won = hopeless = False
        answered = set()
        try:
            tracker.move_to(120, 355)
            last_move = idle_looked_at = time.monotonic()
            while not won:
                now = time.monotonic()
                check(now - started_at < TO_WIN_S,
                      f"no record in {TO_WIN_S} s: {started} matches begun, {ended} over without one,"
                      f" the last at {goals[0]} - {goals[1]} as seen")
                # A box answered may still be listed by a look begun before it closed.
                boxes = [b for b in watch.boxes if b not in answered]
                if boxes:
                    box = boxes[-1]
                    size = sandbox.geometry(box)[2:]
                    if size == NAME_ENTRY_SIZE:
                        log(f"the name entry after {now - started_at:.0f} s; typing {RECORD_NAME}")
                        sandbox.x("xdotool", "windowfocus", "--sync", str(box))
                        sandbox.x("xdotool", "type", "--delay", "60", RECORD_NAME)
                        xinput.key(sandbox, box, "Return")
                    elif size == RECORDS_SIZE:
                        log("the records window; closed")
                        xinput.key(sandbox, box, "Return")
                        won = True
                    else:
                        # A goal's box, or the one that ends the match. Who
                        # scored, from where the puck was last seen: only
                        # for the log and for giving up a hopeless match.
                        if max(goals) < 7:
                            goals[0 if last_puck is not None and last_puck[1] < 200 else 1] += 1
                        log(f"a box ({size[0]}x{size[1]}) after {now - started_at:.0f} s;"
                            f" {goals[0]} - {goals[1]} as seen")
                        xinput.key(sandbox, box, "Return")
                        hopeless = goals[1] - goals[0] >= GIVE_UP_BEHIND and max(goals) < 7
                    sandbox.wait_for("the box to close",
                                     lambda: box not in sandbox.visible_windows(game.pid), 5)
                    answered.add(box)
                    tracker.forget()
                    last_puck = None
                    if hopeless:
                        # Start cuts the match short (it is kept as last.replay)
                        # and begins the next one.
                        hopeless = False
                        log(f"match {started} given up at {goals[0]} - {goals[1]} as seen")
                        xinput.key(sandbox, window, "F2")
                        sandbox.wait_for("the match cut short",
                                         lambda: len(read_hashes(played)) >= started, 5)
                        started += 1
                        goals = [0, 0]
                    continue
                puck = tracker.play(now - last_move)
                last_move = now
                if puck is not None:
                    last_puck = puck
                if now - idle_looked_at > 0.5 and tracker.idle_message_shown():
                    idle_looked_at = now
                    ended = len(read_hashes(played))
                    if ended >= started and not other_windows(sandbox, game, window):
                        if started:
                            log(f"match {started} over without a record after"
                                f" {now - started_at:.0f} s, {goals[0]} - {goals[1]} as seen")
                        xinput.key(sandbox, window, "F2")
                        started += 1
                        goals = [0, 0]
                        sandbox.wait_for("the match to begin", lambda: not idle_shown(tracker), 5)
                time.sleep(0.008)
        finally:
            watch.stop()
            tracker.close()
        log(f"won match {started} after {time.monotonic() - started_at:.0f} s")

        sandbox.wait_for("the winning match's digests", lambda: len(read_hashes(played)) >= started, 10)
        sandbox.wait_for("level0.replay", lambda: os.path.exists(record_replay), 5)
        check(game.poll() is None, "the game ended")
        matches = read_hashes(played)
        check(len(matches) == started, f"{len(matches)} matches logged, {started} begun")
        ticks = matches[-1]
        log(f"the winning match played {len(ticks)} ticks")

        for replay in (record_replay, last_replay):
            replayed = replay + ".hashes"
            done = verify(sandbox, program, replay, replayed)
            check(done.returncode == 0, f"--verify-replay {os.path.basename(replay)} ended with {done.returncode}")
            check("PROVED" in done.stdout and "ended by win" in done.stdout,
                  f"{os.path.basename(replay)} was not proved a win")
            record = [l for l in done.stdout.splitlines() if l.strip().startswith("record ")]
            check(record and RECORD_NAME in record[0],
                  f"{os.path.basename(replay)} does not name the record {RECORD_NAME}: {record}")
            again = read_hashes(replayed)
            check(len(again) == 1, f"{os.path.basename(replay)} logged {len(again)} matches, not 1")
            first = next((i for i, (a, b) in enumerate(zip(ticks, again[0])) if a != b), None)
            check(first is None, f"{os.path.basename(replay)}: tick {first} differs")
            check(len(again[0]) == len(ticks),
                  f"{os.path.basename(replay)} has {len(again[0])} ticks, the match {len(ticks)}")
        with open(record_replay, "rb") as record, open(last_replay, "rb") as last:
            check(record.read() == last.read(), "last.replay is not the record's replay")
        log(f"all {len(ticks)} ticks agree; last.replay is level0.replay")


NOTICE_AREA = (0, 4, 241, 29)  # "REPLAY" at the top of the rink, in rink pixels


def notice_shown(sandbox, window, rink):
    return magenta_in(sandbox, window, rink, NOTICE_AREA) > 60


def rink_picture(sandbox, window, rink):
    image = screen.shot(sandbox, window)
    return [image.pixel(rink[0] + x, rink[1] + y) for y in range(0, 400, 3) for x in range(0, 240, 3)]


def keep_a_match_cut_by_level(sandbox, game, window, rink):
    """Plays the countdown of a match and cuts it short by Level > Level 1,
    answering its box: the match is kept as last.replay."""
    xinput.move(sandbox, window, rink[0] + 120, rink[1] + 330)
    xinput.key(sandbox, window, "F2")
    time.sleep(4.0)
    xinput.key(sandbox, window, "alt+l")
    sandbox.wait_for("the Level menu", lambda: other_windows(sandbox, game, window), 5)
    sandbox.x("xdotool", "key", "Down", "Return")
    sandbox.wait_for("the Level command's box", lambda: other_windows(sandbox, game, window), 5)
    answer_boxes(sandbox, game, window, late_s=0.5)
    sandbox.wait_for("the idle rink",
                     lambda: magenta_in(sandbox, window, rink, IDLE_MESSAGE_AREA) > 100, 10)


def watching_in_the_window_leaves_the_idle_rink_as_it_was(build_dir):
    with Sandbox("replay-watch", deadline_s=100) as sandbox:
        game, window, rink = start_game(sandbox, build_dir)
        folder = os.path.join(sandbox.root, "game")
        records = os.path.join(folder, "SKORVANE.INI")
        # Cut short within the countdown, where no goal falls: the replay
        # lasts longer than the watching below, so each stop ends it.
        keep_a_match_cut_by_level(sandbox, game, window, rink)
        check(os.path.exists(os.path.join(folder, "replays", "last.replay")), "no last.replay kept")
        time.sleep(0.5)
        before = rink_picture(sandbox, window, rink)

        for stop in ("Escape", "F2", "click"):
            xinput.key(sandbox, window, "F3")
            sandbox.wait_for("the REPLAY notice", lambda: notice_shown(sandbox, window, rink), 10)
            log(f"watching; to be stopped by {stop}")
            xinput.key(sandbox, window, "space")  # paused
            time.sleep(0.3)
            xinput.key(sandbox, window, "space")
            time.sleep(1.0)
            if stop == "click":
                xinput.click(sandbox, window, rink[0] + 120, rink[1] + 300)
            else:
                xinput.key(sandbox, window, stop)
            sandbox.wait_for("the notice to go", lambda: not notice_shown(sandbox, window, rink), 10)
            sandbox.wait_for("the idle rink as it was",
                             lambda: rink_picture(sandbox, window, rink) == before, 5)
            check(not other_windows(sandbox, game, window), "a window stayed open after the replay")
        check(not os.path.exists(records), "watching wrote the records file")
        check(game.poll() is None, "the game ended")


def menus_and_zoom_work_during_a_replay_and_only_the_rink_ends_it(build_dir):
    with Sandbox("replay-menus", deadline_s=100, screen=(1400, 1100)) as sandbox:
        game, window, rink = start_game(sandbox, build_dir)
        keep_a_match_cut_by_level(sandbox, game, window, rink)
        xinput.key(sandbox, window, "F3")
        sandbox.wait_for("the REPLAY notice", lambda: notice_shown(sandbox, window, rink), 10)
        # Paused, so that the replay outlasts the looks below; the notice stays.
        xinput.key(sandbox, window, "space")

        # A click on the menu bar opens the Game menu; the replay goes on
        # beside it, and Esc closes the menu only.
        menu_bar_height = rink[1] - RINK_ORIGIN[1]
        xinput.click(sandbox, window, 20, menu_bar_height // 2)
        sandbox.wait_for("the Game menu", lambda: other_windows(sandbox, game, window), 5)
        check(notice_shown(sandbox, window, rink), "the click on the menu bar ended the replay")
        log("the Game menu opened over the replay")
        xinput.key(sandbox, window, "Escape")
        sandbox.wait_for("the menu to close", lambda: not other_windows(sandbox, game, window), 5)
        check(notice_shown(sandbox, window, rink), "Esc on the menu ended the replay")

        # Ctrl+Plus zooms the replay to 2x, Ctrl+Minus back.
        xinput.key(sandbox, window, "ctrl+plus")
        sandbox.wait_for("the window at 2x",
                         lambda: sandbox.geometry(window)[2] == 2 * CLIENT_WIDTH, 10)
        menu = sandbox.geometry(window)[3] - 2 * CLIENT_HEIGHT
        zoomed = (2 * RINK_ORIGIN[0], menu + 2 * RINK_ORIGIN[1])
        sandbox.wait_for("the REPLAY notice at 2x",
                         lambda: magenta_in(sandbox, window, zoomed, NOTICE_AREA, zoom=2) > 240, 10)
        log("Ctrl+Plus zoomed the replay to 2x")
        xinput.key(sandbox, window, "ctrl+minus")
        sandbox.wait_for("the window at 1x", lambda: sandbox.geometry(window)[2] == CLIENT_WIDTH, 10)
        sandbox.wait_for("the REPLAY notice at 1x", lambda: notice_shown(sandbox, window, rink), 10)

        # Only a click on the rink ends it.
        xinput.click(sandbox, window, rink[0] + 120, rink[1] + 300)
        sandbox.wait_for("the notice to go", lambda: not notice_shown(sandbox, window, rink), 10)
        check(not other_windows(sandbox, game, window), "a window stayed open after the replay")
        check(game.poll() is None, "the game ended")


if __name__ == "__main__":
    raise SystemExit(main({
        "played_match_replays_tick_for_tick": played_match_replays_tick_for_tick,
        "watching_in_the_window_leaves_the_idle_rink_as_it_was":
            watching_in_the_window_leaves_the_idle_rink_as_it_was,
        "record_win_replays_tick_for_tick_with_the_name": record_win_replays_tick_for_tick_with_the_name,
        "menus_and_zoom_work_during_a_replay_and_only_the_rink_ends_it":
            menus_and_zoom_work_during_a_replay_and_only_the_rink_ends_it,
    }))

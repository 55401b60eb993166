#!/usr/bin/env python3
"""Records real matches of the real program under Xvfb while the machine is
loaded, and keeps their replays: what the replay's timeline check must
accept. Busy loops run on half the cores meanwhile, or as many as asked (each
a process of its own, ended by its id at the close). The matches open every
kind of box: goals answered late, pauses by the right button, Esc and P,
clicks on the time left, the records window and the About window opened in
play; every fourth match is played to its end, the result's box.

Each match, cut short by Start or ended, is copied out of replays/last.replay,
and every copy is verified with --verify-replay.

Usage: loaded_replays.py BUILD_DIR OUT_DIR [MATCHES] [SEED] [BUSY_LOOPS]
(BUSY_LOOPS: half the cores unless given)"""

import math
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import xinput  # noqa: E402
from game import other_windows, start_game  # noqa: E402
from runner import Failure, log  # noqa: E402
from sandbox import Sandbox  # noqa: E402

SWEEP = [(60 + 120 * (0.5 + 0.5 * math.sin(i * 0.7)), 300 + 60 * math.sin(i * 1.3))
         for i in range(40)]


def start_load(count):
    """`count` busy loops; their processes."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def stop_load(loads):
    for process in loads:
        process.kill()
        process.wait()


class Session:
    def __init__(self, sandbox, build_dir, seed):
        self.sandbox = sandbox
        self.game, self.window, self.rink = start_game(sandbox, build_dir, seed=seed)
        folder = os.path.join(sandbox.root, "game")
        self.program = os.path.join(folder, "skorvane")
        self.last = os.path.join(folder, "replays", "last.replay")
        self.stop = 0
        self._top_level = {}
        # The time left, in the window's pixels: its label stands at (280, 208)
        # in the client area, 45 x 21.
        self.time_left = (self.rink[0] - 40 + 302, self.rink[1] - 16 + 218)

    def boxes(self):
        """The game's top-level windows besides the main window: once a box
        has opened, the main window's menu bar and client area may show as
        native child windows of their own."""
        return [w for w in other_windows(self.sandbox, self.game, self.window) if self.top_level(w)]

    def top_level(self, window):
        if window not in self._top_level:
            tree = self.sandbox.x("xwininfo", "-children", "-id", str(window))
            self._top_level[window] = "Parent window id:" in tree and \
                "(the root window)" in tree.split("Parent window id:")[1].splitlines()[0]
        return self._top_level[window]

    def answer(self, late_s):
        """Answers every open box, each `late_s` after it was seen."""
        answered = 0
        while True:
            boxes = self.boxes()
            if not boxes:
                return answered
            time.sleep(late_s)
            # Return answers a box and closes a window; Escape closes a menu.
            for key in ("Return", "Escape", "Return"):
                xinput.key(self.sandbox, boxes[-1], key)
                try:
                    self.sandbox.wait_for(
                        "the box to close",
                        lambda: boxes[-1] not in self.sandbox.visible_windows(self.game.pid), 3)
                    break
                except Failure:
                    log(f"{key} left window {boxes[-1]} open")
            answered += 1

    def sweep(self, seconds, late_s=0.8):
        """Moves the pointer over the rink for `seconds`, answering boxes."""
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            if self.boxes():
                self.answer(late_s)
                continue
            x, y = SWEEP[self.stop % len(SWEEP)]
            self.stop += 1
            xinput.move(self.sandbox, self.window, self.rink[0] + int(x), self.rink[1] + int(y))
            time.sleep(0.05)

    def rink_click(self, button):
        xinput.click(self.sandbox, self.window, self.rink[0] + 120, self.rink[1] + 330, button)

    def menu(self, *keys):
        for key in keys:
            xinput.key(self.sandbox, self.window, key)
            time.sleep(0.3)

    def kept(self, out, name, before):
        """Waits for last.replay to change after the match's end and copies it."""
        self.sandbox.wait_for("last.replay", lambda: os.path.exists(self.last) and
                              os.stat(self.last).st_mtime_ns != before, 10)
        time.sleep(0.3)
        target = os.path.join(out, name)
        shutil.copy2(self.last, target)
        log(f"kept {target}")
        return target

    def mtime(self):
        return os.stat(self.last).st_mtime_ns if os.path.exists(self.last) else None


def play(session, variant):
    """One match, begun, with the boxes `variant` asks for."""
    s = session
    before = s.mtime()
    s.sweep(4.5)  # the countdown, and into play
    if variant % 4 == 0:
        for _ in range(6):
            xinput.click(s.sandbox, s.window, *s.time_left)
            time.sleep(0.2)
            s.sweep(0.6)
        s.rink_click(3)  # pause by the right button
        time.sleep(1.3)
        s.rink_click(1)
        s.sweep(3)
        s.menu("alt+g", "r")  # the records window in play
        time.sleep(1.7)
        s.answer(0.2)
        s.sweep(8, late_s=1.6)
    elif variant % 4 == 1:
        s.menu("Escape")
        time.sleep(0.9)
        s.rink_click(1)
        s.sweep(4)
        s.menu("p")
        time.sleep(0.7)
        s.menu("p")
        s.sweep(2)
        s.menu("alt+h", "v")  # the About window in play
        time.sleep(1.2)
        s.answer(0.1)
        s.rink_click(1)
        s.sweep(12, late_s=0.3)
    elif variant % 4 == 2:
        # Goals answered late, and perhaps the result.
        s.sweep(50, late_s=2.5)
    else:
        # To the end: the result's box (a defeat, a win or the time up).
        until = time.monotonic() + 300
        while s.mtime() == before and time.monotonic() < until:
            s.sweep(1, late_s=0.4)


def main():
    build_dir, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    matches = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    busy = int(sys.argv[5]) if len(sys.argv) > 5 else max(1, (os.cpu_count() or 2) // 2)
    os.makedirs(out, exist_ok=True)
    loads = start_load(busy)
    kept = []
    try:
        deadline_s = 120 + 75 * matches + 300 * ((matches + 1) // 4)
        with Sandbox("loaded-replays", deadline_s=deadline_s) as sandbox:
            session = Session(sandbox, build_dir, seed)
            session.menu("F2")
            for variant in range(matches):
                before = session.mtime()
                play(session, variant)
                session.answer(0.2)
                session.menu("F2")  # cuts the match short (kept) or begins the next
                kept.append(session.kept(out, f"loaded_{seed}_{variant}.replay", before))
    finally:
        stop_load(loads)
    failed = 0
    for replay in kept:
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        done = subprocess.run([os.path.join(build_dir, "ui", "skorvane"), "--verify-replay", replay],
                              capture_output=True, text=True, env=env, timeout=120)
        log(f"{os.path.basename(replay)}: {done.returncode}: " + done.stdout.replace("\n", " | ") +
            done.stderr.strip())
        failed += done.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

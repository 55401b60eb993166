"""Scripted play of the real skorvane under Xvfb, shared by the real-program
soak and the fault-injection scenarios: pointer patterns through XTest, the
goal messages and record dialogs answered, matches restarted, pauses, and
resident memory sampled."""

import math
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench", "game"))

import xinput  # noqa: E402
from measure import Pointer  # noqa: E402
from runner import Failure  # noqa: E402

NAME_ENTRY_SIZE = (309, 88)  # the name-entry window has no frame
PLAYER_NAME = "Soak"

# Lines the program may print on stderr: Qt Multimedia saying there is no
# audio server or device. Anything else is a warning the soak fails on.
ALLOWED_STDERR = (
    "PulseAudioService: pa_context_connect() failed",
    "No audio device detected",
    # A save the faults make fail is said, never dropped unsaid.
    "skorvane: records not saved in ",
    "skorvane: settings not saved in ",
)


def unexpected_lines(log_path):
    with open(log_path, errors="replace") as f:
        lines = [line.rstrip("\n") for line in f]
    return [line for line in lines if line.strip() and not any(line.startswith(a) for a in ALLOWED_STDERR)]


def allowed_lines(log_path):
    with open(log_path, errors="replace") as f:
        seen = {}
        for line in f:
            line = line.rstrip("\n")
            for allowed in ALLOWED_STDERR:
                if line.startswith(allowed):
                    seen[allowed] = seen.get(allowed, 0) + 1
    return seen


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise Failure("no VmRSS")


class Player:
    """Plays the real game in `window` of `process` for as long as asked."""

    def __init__(self, sandbox, process, window, rink, seed):
        self.sandbox, self.process, self.window = sandbox, process, window
        ox, oy, _, _ = sandbox.geometry(window)
        self.left, self.top = ox + rink[0], oy + rink[1]
        self.rng = random.Random(seed)
        self.pointer = Pointer(sandbox.display)
        self.counts = {"messages": 0, "names": 0, "starts": 0, "pauses": 0, "clicks": 0}

    def close(self):
        self.pointer.close()

    def alive(self):
        return self.process.poll() is None

    def to_rink(self, x, y):
        self.pointer.move(self.left + x, self.top + y)

    def answer_windows(self):
        """Return on every message box; a name and Return in the name entry."""
        answered = 0
        for other in self.sandbox.visible_windows(self.process.pid):
            if other == self.window:
                continue
            try:
                size = self.sandbox.geometry(other)[2:]
            except (KeyError, ValueError):
                continue  # gone meanwhile
            if size == NAME_ENTRY_SIZE:
                self.sandbox.x("xdotool", "windowfocus", "--sync", str(other))
                self.sandbox.x("xdotool", "type", "--delay", "20", PLAYER_NAME)
                self.counts["names"] += 1
            xinput.key(self.sandbox, other, "Return")
            self.counts["messages"] += 1
            answered += 1
        return answered

    def pattern(self, seconds, on_second=None):
        """Moves the pointer in a pattern chosen at random for `seconds`."""
        kind = self.rng.choice(("circle", "sweep", "figure", "jumps", "still"))
        t0 = time.monotonic()
        next_look = 0.0
        cx, cy = 120, 305
        while True:
            t = time.monotonic() - t0
            if t >= seconds or not self.alive():
                return
            if kind == "circle":
                self.to_rink(cx + 80 * math.cos(2 * math.pi * t / 1.3), cy + 60 * math.sin(2 * math.pi * t / 1.3))
            elif kind == "sweep":  # fast sweeps across the whole width, and beyond it
                phase = (t / 0.25) % 2
                x = -30 + 300 * (phase if phase < 1 else 2 - phase)
                self.to_rink(x, 250 + 110 * ((t / 0.9) % 1))
            elif kind == "figure":
                self.to_rink(cx + 90 * math.sin(2 * math.pi * t / 1.7), cy + 70 * math.sin(2 * math.pi * t / 1.1))
            elif kind == "jumps":
                self.to_rink(self.rng.uniform(-20, 260), self.rng.uniform(150, 420))
            if t >= next_look:
                next_look = t + 0.3
                self.answer_windows()
                if on_second:
                    on_second()
            time.sleep(1 / 60)

    def start_with_f2(self):
        xinput.key(self.sandbox, self.window, "F2")
        self.counts["starts"] += 1

    def left_click(self):
        """Starts a match when idle, resumes when paused, else does nothing."""
        self.to_rink(120, 330)
        self.sandbox.x("xdotool", "click", "1")
        self.counts["clicks"] += 1

    def pause_resume(self, pause_s):
        self.to_rink(120, 330)
        self.sandbox.x("xdotool", "click", "3")
        self.counts["pauses"] += 1
        time.sleep(pause_s)
        self.answer_windows()
        self.left_click()

    def exit_by_menu(self):
        """Game > Exit through the menu's access keys. A goal's message that
        opens meanwhile takes the keys, so the game is paused first (when in
        play) and the keys are tried again after answering what is open."""
        self.to_rink(120, 330)
        self.sandbox.x("xdotool", "click", "3")
        for attempt in range(4):
            self.answer_windows()
            xinput.key(self.sandbox, self.window, "Escape")  # a menu left open by an attempt
            xinput.key(self.sandbox, self.window, "alt+g")
            time.sleep(0.3)
            self.sandbox.x("xdotool", "key", "x")
            try:
                self.sandbox.wait_for("the program to end", lambda: self.process.poll() is not None, 3)
                return self.process.returncode
            except Failure:
                if attempt == 3:
                    raise
        return None

#!/usr/bin/env python3
"""Measures the running game under Xvfb: CPU time per second of play, peak
resident memory, start-up time to the splash and the intervals between
simulation ticks; and the same for two floors, for comparison: the bare
floor, a window with a 25 ms timer repainting a 240 x 400 image, and the
dressed floor, the same window with the game's menu bar, labels and fonts
and one loaded sound effect.

The real `skorvane` is measured for CPU, memory and start-up. The tick
intervals come from `skorvane_probe`, the same game built from the same
library and started the same way, with a watcher on its simulation timer
(the game itself takes no options for this). Each program gets a match
started by real X input and a pointer moving in a fixed pattern over the
rink; goal messages are answered with Return as a player would.

Usage: measure.py [--build DIR] [--seconds N]
"""

import argparse
import ctypes
import ctypes.util
import math
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from e2e_support import (MAIN_CAPTION, SPLASH_SIZE, Failure, Session, check)  # noqa: E402

COUNTDOWN_S = 5.5  # from the start of a match to a little after the serve
FLOOR_WARMUP_S = 2.0  # a floor has no countdown: the pointer moves a little before the measurement
FLOOR_TITLE = "Skorvane floor"
DRESSED_TITLE = "Skorvane dressed floor"
TARGET_CPU_PERCENT = 3.0
TARGET_TICK_MS = 25.0
TARGET_P99_SLACK_MS = 2.0
TARGET_DRESSED_RATIO = 1.3


class Pointer:
    """Pointer motion through XTest on one long-lived connection: as cheap for
    the X server and the program as a real mouse, and no process per move."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.connection = self.x11.XOpenDisplay(display.encode())
        check(self.connection, f"cannot open {display}")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.connection, -1, int(x), int(y), 0)
        self.x11.XFlush(self.connection)

    def close(self):
        self.x11.XCloseDisplay(self.connection)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # After the command name: state is field 3, utime 14 and stime 15.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise Failure("no VmHWM")


def play_pattern(session, pointer, process, window, rink, seconds, answer_boxes):
    """Moves the pointer over the player's half for `seconds`, 60 moves a
    second, and answers message boxes; returns (cpu s, wall s, start ns, end ns,
    boxes answered)."""
    ox, oy, _, _ = session.geometry(window)
    cx, cy = ox + rink[0] + 120, oy + rink[1] + 300
    boxes = 0
    next_look = 0.0
    cpu0, t0, ns0 = cpu_seconds(process.pid), time.monotonic(), time.monotonic_ns()
    while True:
        t = time.monotonic() - t0
        if t >= seconds:
            break
        pointer.move(cx + 90 * math.sin(2 * math.pi * t / 1.7), cy + 70 * math.sin(2 * math.pi * t / 1.1))
        if answer_boxes and t >= next_look:
            next_look = t + 0.25
            boxes += answer_messages(session, process, window)
        time.sleep(1 / 60)
    cpu1, t1, ns1 = cpu_seconds(process.pid), time.monotonic(), time.monotonic_ns()
    return cpu1 - cpu0, t1 - t0, ns0, ns1, boxes


def answer_messages(session, process, window):
    """Return on each window of the program but its main one; how many."""
    answered = 0
    for other in session.visible_windows(process.pid):
        if other != window:
            session.key(other, "Return")
            answered += 1
    return answered


def end_game(session, process, window):
    """Game > Exit, as a player would. When a goal's message took the keys
    instead, it is answered and the window closed as the window manager
    would close it; both end the game at once."""
    session.key(window, "alt+g")
    time.sleep(0.3)
    session.x("xdotool", "key", "x")
    for _ in range(3):
        try:
            session.wait_for("the program to end", lambda: process.poll() is not None, 3)
            return
        except Failure:
            answer_messages(session, process, window)
            session.request_close(window)
    session.wait_for("the program to end", lambda: process.poll() is not None, 3)


def run_game(session, build_dir, program, seconds):
    started = time.monotonic()
    process = session.spawn([program], log_name=os.path.basename(program))
    splash = session.wait_window("the splash", 20, pid=process.pid, size=SPLASH_SIZE)
    startup = time.monotonic() - started
    session.click(splash, SPLASH_SIZE[0] // 2, SPLASH_SIZE[1] // 2)
    window = session.wait_window("the main window", 10, pid=process.pid, name=MAIN_CAPTION)
    rink = session.rink_origin(window)
    session.move(window, rink[0] + 120, rink[1] + 360)
    session.key(window, "F2")
    pointer = Pointer(session.display)
    try:
        # The countdown, with the pointer already moving.
        play_pattern(session, pointer, process, window, rink, COUNTDOWN_S, answer_boxes=True)
        cpu, wall, ns0, ns1, boxes = play_pattern(session, pointer, process, window, rink, seconds, True)
    finally:
        pointer.close()
    rss = peak_rss_kib(process.pid)
    end_game(session, process, window)
    return {"startup": startup, "cpu": cpu, "wall": wall, "rss": rss, "window": (ns0, ns1), "boxes": boxes,
            "log": os.path.join(session.root, os.path.basename(program) + ".log")}


def run_floor(session, program, title, log_name, seconds):
    """The bare floor paints its image at (40, 35) in its window; the dressed
    one at the game's rink place below its menu bar."""
    started = time.monotonic()
    process = session.spawn([program], log_name=log_name)
    window = session.wait_window(f"the window {title}", 20, pid=process.pid, name=title)
    startup = time.monotonic() - started
    rink = (40, 35) if title == FLOOR_TITLE else session.rink_origin(window)
    pointer = Pointer(session.display)
    try:
        play_pattern(session, pointer, process, window, rink, FLOOR_WARMUP_S, answer_boxes=False)
        cpu, wall, ns0, ns1, _ = play_pattern(session, pointer, process, window, rink, seconds, False)
    finally:
        pointer.close()
    rss = peak_rss_kib(process.pid)
    session.request_close(window)
    session.wait_for(f"{title} to end", lambda: process.poll() is not None, 5)
    return {"startup": startup, "cpu": cpu, "wall": wall, "rss": rss, "window": (ns0, ns1), "boxes": 0,
            "log": os.path.join(session.root, log_name + ".log")}


def intervals(log_path, window):
    """From the "tick <start> <end> <box>" lines inside the play window: the
    milliseconds from each tick's start to the next one's, the time each tick
    took, and how many intervals were left out because their first tick waited
    in a goal's message box."""
    start, end = window
    ticks = []
    with open(log_path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 4 and fields[0] == "tick" and all(f.isdigit() for f in fields[1:]):
                begun, done, box = int(fields[1]), int(fields[2]), fields[3] == "1"
                if start <= begun <= end:
                    ticks.append((begun, done, box))
    gaps, work, dropped = [], [], 0
    for (begun, done, box), (following, _, _) in zip(ticks, ticks[1:]):
        if box:
            dropped += 1
            continue
        work.append((done - begun) / 1e6)
        gaps.append((following - begun) / 1e6)
    return gaps, work, dropped


def distribution(gaps):
    if not gaps:
        return None
    ordered = sorted(gaps)
    p99 = ordered[min(len(ordered) - 1, math.ceil(0.99 * len(ordered)) - 1)]
    return {"n": len(ordered), "median": statistics.median(ordered), "p99": p99, "worst": ordered[-1]}


def programs(build):
    """The paths of the game, the probe and the two floors in a build folder."""
    game = os.path.join(build, "bench", "game")
    return (os.path.join(build, "ui", "skorvane"), os.path.join(game, "skorvane_probe"),
            os.path.join(game, "skorvane_floor"), os.path.join(game, "skorvane_floor_dressed"))


def measure(build, seconds):
    """One measurement of the game, the probe and the two floors, each in its
    own X server: a dict name -> figures; raises Failure."""
    game, probe, floor, dressed = programs(build)
    results = {}
    for name, warmup, run in (
            ("skorvane", COUNTDOWN_S, lambda s: run_game(s, build, game, seconds)),
            ("probe", COUNTDOWN_S, lambda s: run_game(s, build, probe, seconds)),
            ("floor", FLOOR_WARMUP_S, lambda s: run_floor(s, floor, FLOOR_TITLE, "floor", seconds)),
            ("dressed", FLOOR_WARMUP_S, lambda s: run_floor(s, dressed, DRESSED_TITLE, "dressed", seconds))):
        print(f"measure: {name}, {warmup + seconds:.0f} s ...", file=sys.stderr, flush=True)
        with Session(f"measure-{name}", deadline_s=seconds + 60) as session:
            results[name] = run(session)
            if name != "skorvane":
                gaps, work, dropped = intervals(results[name]["log"], results[name]["window"])
                results[name]["ticks"] = distribution(gaps)
                results[name]["work"] = distribution(work)
                results[name]["dropped"] = dropped
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("SKORVANE_BUILD_DIR",
                                                          os.path.join(HERE, "..", "..", "build")))
    parser.add_argument("--seconds", type=float, default=20.0)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for path in programs(build):
        if not os.access(path, os.X_OK):
            print(f"measure: {path} is missing; build the targets skorvane, skorvane_probe, skorvane_floor"
                  " and skorvane_floor_dressed", file=sys.stderr)
            return 2

    try:
        results = measure(build, args.seconds)
    except Failure as failure:
        print(f"measure: FAILED: {failure}", file=sys.stderr)
        return 1

    report(results, args.seconds)
    return 0


def report(r, seconds):
    game, probe, floor, dressed = r["skorvane"], r["probe"], r["floor"], r["dressed"]

    def cpu(x):
        return 100.0 * x["cpu"] / x["wall"]

    def ratio(a, b):
        return f"{a / b:.2f}x" if b > 0 else "n/a"

    rows = [("measure", "skorvane", "floor", "ratio", "target")]
    rows.append(("CPU, % of one core while playing", f"{cpu(game):.2f} %", f"{cpu(floor):.2f} %",
                 ratio(cpu(game), cpu(floor)), f"< {TARGET_CPU_PERCENT:g} %"))
    rows.append(("CPU, against the dressed floor", f"{cpu(game):.2f} %", f"{cpu(dressed):.2f} %",
                 ratio(cpu(game), cpu(dressed)), ""))
    rows.append(("peak resident memory (VmHWM)", f"{game['rss'] / 1024:.1f} MiB", f"{floor['rss'] / 1024:.1f} MiB",
                 ratio(game["rss"], floor["rss"]), ""))
    rows.append(("peak memory, against the dressed floor", f"{game['rss'] / 1024:.1f} MiB",
                 f"{dressed['rss'] / 1024:.1f} MiB", ratio(game["rss"], dressed["rss"]),
                 f"<= {TARGET_DRESSED_RATIO:g}x"))
    rows.append(("start-up to first window mapped", f"{game['startup'] * 1000:.0f} ms",
                 f"{floor['startup'] * 1000:.0f} ms", ratio(game["startup"], floor["startup"]), ""))
    pt, ft = probe["ticks"], floor["ticks"]
    for key, label in (("median", "tick interval, median"), ("p99", "tick interval, 99th percentile"),
                       ("worst", "tick interval, worst")):
        target = f"{TARGET_TICK_MS:g} +/- {TARGET_P99_SLACK_MS:g} ms" if key == "p99" else ""
        rows.append((label + " (probe)", f"{pt[key]:.2f} ms" if pt else "none", f"{ft[key]:.2f} ms" if ft else "none",
                     "", target))
    pw, fw = probe["work"], floor["work"]
    rows.append(("time in a tick, median / worst (probe)",
                 f"{pw['median']:.2f} / {pw['worst']:.2f} ms" if pw else "none",
                 f"{fw['median']:.2f} / {fw['worst']:.2f} ms" if fw else "none", "", ""))
    rows.append(("ticks measured (probe)", str(pt["n"] if pt else 0), str(ft["n"] if ft else 0), "", ""))
    widths = [max(len(row[i]) for row in rows) for i in range(5)]
    print(f"Skorvane! running game: {seconds:g} s of play after the serve, under Xvfb, pointer moving 60 times a second")
    for i, row in enumerate(rows):
        print("  ".join(cell.ljust(widths[j]) if j == 0 else cell.rjust(widths[j]) for j, cell in enumerate(row)))
        if i == 0:
            print("  ".join("-" * w for w in widths))
    print()
    print("CPU, memory and start-up: the real skorvane (start-up: process start to the splash mapped).")
    print(f"Tick intervals: skorvane_probe, the same game with a watcher on its simulation timer,"
          f" from one tick's start to the next; its CPU was {cpu(probe):.2f} % of one core,"
          f" peak memory {probe['rss'] / 1024:.1f} MiB.")
    if game["boxes"] or probe["boxes"] or probe["dropped"]:
        print(f"Goal messages answered: skorvane {game['boxes']}, probe {probe['boxes']};"
              f" intervals spanning a message left out: {probe['dropped']}.")
    verdicts = [f"CPU {'within' if cpu(game) < TARGET_CPU_PERCENT else 'OVER'} target",
                f"memory {'within' if game['rss'] <= TARGET_DRESSED_RATIO * dressed['rss'] else 'OVER'}"
                " target against the dressed floor"]
    if pt:
        ok = abs(pt["p99"] - TARGET_TICK_MS) <= TARGET_P99_SLACK_MS
        verdicts.append(f"tick p99 {'within' if ok else 'OUTSIDE'} target")
    print("Verdict: " + ", ".join(verdicts) + ".")


if __name__ == "__main__":
    raise SystemExit(main())

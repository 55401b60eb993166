#!/usr/bin/env python3
"""Measures the running game under Xvfb: CPU time per second of play, peak
resident memory, start-up time to the splash, the intervals between
simulation ticks and the input latency; and the same for two floors, for
comparison: the bare floor, a window with a 25 ms timer repainting a
240 x 400 image, and the dressed floor, the same window with the game's menu
bar, labels and fonts and one loaded sound effect. Every program is measured
at one zoom (--scale N, 1 by default): the game is started with `--scale N`
as a player would start it, the floors likewise, zoomed as the game zooms, in
an X screen large enough for the zoomed window. What is measured is the
window the program shows: its zoom is read from its size and reported beside
the zoom asked for.

The real `skorvane` is measured for CPU, memory and start-up. The tick
intervals and the input latency come from `skorvane_probe`, the same game
built from the same library and started the same way, with watchers on its
simulation timer, its pointer moves and its rink's repaints (the game itself
takes no options for this). Each program gets a match started by real X
input and a pointer moving in a fixed pattern over the rink; goal messages
are answered with Return as a player would.

Input latency: from a pointer move reaching the program (the main window
receiving it, before any widget) to the first repaint of the rink that shows
the player's mallet as a tick after the move left it, handed to the X server.
The mallet follows the pointer on the next tick, so a move waits for that
tick (up to one interval) and then for the repaint. A move that a later one
overtook before the tick counts until the frame that shows the later one:
the first frame that answers it. Each frame's mallet is checked against the
place of the last move before its tick.

Usage: measure.py [--build DIR] [--seconds N] [--scale N]
"""

import argparse
import bisect
import ctypes
import ctypes.util
import math
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import xinput  # noqa: E402
from game import CLIENT_HEIGHT, CLIENT_WIDTH, MAIN_CAPTION, RINK_ORIGIN, SPLASH_SIZE  # noqa: E402
from runner import Failure, check, log  # noqa: E402
from sandbox import Sandbox  # noqa: E402

COUNTDOWN_S = 5.5  # from the start of a match to a little after the serve
FLOOR_WARMUP_S = 2.0  # a floor has no countdown: the pointer moves a little before the measurement
FLOOR_TITLE = "Skorvane floor"
DRESSED_TITLE = "Skorvane dressed floor"
# The player's mallet is held inside its half: these bounds, in rink pixels.
PLAYER_X = (15.0, 225.0)
PLAYER_Y = (225.5, 385.0)
TARGET_CPU_PERCENT = 3.0
TARGET_TICK_MS = 25.0
TARGET_P99_SLACK_MS = 2.0
TARGET_DRESSED_RATIO = 1.3
TARGET_LATENCY_MS = 25.0  # one tick
SCALES = (1, 2, 3)
# The bare floor is one fixed widget the size of the game's window, its image
# at (40, 35); the game and the dressed floor have a menu bar above a client
# area with the rink at RINK_ORIGIN.
FLOOR_SIZE = (333, 465)
FLOOR_RINK = (40, 35)
MENU_BAR = (10, 40)  # a menu bar's height at 1x, in pixels: the least and the most
# The X screen for each zoom: room for the zoomed window, its menu bar and a
# frame. At 1x the screen the end-to-end tests use.
SCREENS = {1: (1024, 768), 2: (1280, 1024), 3: (1600, 1600)}


def window_layout(size, client, rink_at, menu_bar):
    """The zoom a window shows and its rink's top-left corner in the
    window's pixels, from the window's size: `client` is the 1x size of the
    area below the menu bar, `rink_at` the rink's place in it at 1x, and
    `menu_bar` whether a menu bar stands above it (then its height, up to
    MENU_BAR[1] at 1x and as much more zoomed, is what the client leaves)."""
    width, height = size
    zoom = width // client[0]
    check(zoom in SCALES and width == zoom * client[0],
          f"a window {width} wide is not the {client[0]}-pixel one zoomed 1, 2 or 3 times")
    menu = height - zoom * client[1]
    if menu_bar:
        check(MENU_BAR[0] <= menu <= MENU_BAR[1] * zoom,
              f"window height {height} at {zoom}x leaves no room for a menu bar")
    else:
        check(menu == 0, f"a window {width} wide at {zoom}x is {height} high, not {zoom * client[1]}")
    return zoom, (zoom * rink_at[0], menu + zoom * rink_at[1])


def game_layout(sandbox, window):
    """The zoom and rink origin of the game's or the dressed floor's window."""
    return window_layout(sandbox.geometry(window)[2:], (CLIENT_WIDTH, CLIENT_HEIGHT), RINK_ORIGIN, True)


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

    def move(self, x, y, sent=None):
        """Moves the pointer to (x, y) on the screen; appends (ns, x, y) to
        `sent` when given, the moment the move went to the X server."""
        x, y = int(x), int(y)
        self.xtst.XTestFakeMotionEvent(self.connection, -1, x, y, 0)
        self.x11.XFlush(self.connection)
        if sent is not None:
            sent.append((time.monotonic_ns(), x, y))

    def close(self):
        self.x11.XCloseDisplay(self.connection)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # After the command name: state is field 3, utime 14 and stime 15.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def check_running(process, log_path, what):
    """Fails, with the program's status and the end of its output, when it
    has ended before its figures could be read."""
    status = process.poll()
    if status is None:
        return
    try:
        with open(log_path, errors="replace") as f:
            tail = " | ".join(line.strip() for line in f.readlines()[-5:] if line.strip())
    except OSError:
        tail = ""
    raise Failure(f"{what} ended during the measurement with status {status}" + (f": {tail}" if tail else ""))


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise Failure("no VmHWM")


def play_pattern(sandbox, pointer, process, window, rink, zoom, seconds, answer_boxes, sent=None):
    """Moves the pointer over the player's half for `seconds`, 60 moves a
    second, and answers message boxes; returns (cpu s, wall s, start ns, end ns,
    boxes answered). Each move is appended to `sent` when given. The pattern
    covers the same rink pixels at every zoom."""
    ox, oy, _, _ = sandbox.geometry(window)
    cx, cy = ox + rink[0] + 120 * zoom, oy + rink[1] + 300 * zoom
    boxes = 0
    next_look = 0.0
    cpu0, t0, ns0 = cpu_seconds(process.pid), time.monotonic(), time.monotonic_ns()
    while True:
        t = time.monotonic() - t0
        if t >= seconds:
            break
        pointer.move(cx + 90 * zoom * math.sin(2 * math.pi * t / 1.7),
                     cy + 70 * zoom * math.sin(2 * math.pi * t / 1.1), sent)
        if answer_boxes and t >= next_look:
            next_look = t + 0.25
            boxes += answer_messages(sandbox, process, window)
        time.sleep(1 / 60)
    cpu1, t1, ns1 = cpu_seconds(process.pid), time.monotonic(), time.monotonic_ns()
    return cpu1 - cpu0, t1 - t0, ns0, ns1, boxes


def answer_messages(sandbox, process, window):
    """Return on each window of the program but its main one; how many."""
    answered = 0
    for other in sandbox.visible_windows(process.pid):
        if other != window:
            xinput.key(sandbox, other, "Return")
            answered += 1
    return answered


def end_game(sandbox, process, window):
    """Game > Exit, as a player would. When a goal's message took the keys
    instead, it is answered and the window closed as the window manager
    would close it; both end the game at once."""
    xinput.key(sandbox, window, "alt+g")
    time.sleep(0.3)
    sandbox.x("xdotool", "key", "x")
    for _ in range(3):
        try:
            sandbox.wait_for("the program to end", lambda: process.poll() is not None, 3)
            return
        except Failure:
            answer_messages(sandbox, process, window)
            xinput.request_close(sandbox, window)
    sandbox.wait_for("the program to end", lambda: process.poll() is not None, 3)


def wait_splash(sandbox, process, scale):
    """The splash window, at its own size or zoomed with the game; returns
    (window, its size)."""
    sizes = {SPLASH_SIZE, (SPLASH_SIZE[0] * scale, SPLASH_SIZE[1] * scale)}

    def probe():
        for window in sandbox.visible_windows(process.pid):
            size = tuple(sandbox.geometry(window)[2:])
            if size in sizes:
                return window, size
        return None
    return sandbox.wait_for("the splash", probe, 20)


def run_game(sandbox, build_dir, program, seconds, scale=1):
    """The game started with `--scale scale`; its window measured at the
    zoom it shows."""
    started = time.monotonic()
    process = sandbox.spawn([program, "--scale", str(scale)], log_name=os.path.basename(program))
    splash, splash_size = wait_splash(sandbox, process, scale)
    startup = time.monotonic() - started
    xinput.click(sandbox, splash, splash_size[0] // 2, splash_size[1] // 2)
    window = sandbox.wait_window("the main window", 10, pid=process.pid, name=MAIN_CAPTION)
    zoom, rink = game_layout(sandbox, window)
    xinput.move(sandbox, window, rink[0] + 120 * zoom, rink[1] + 360 * zoom)
    xinput.key(sandbox, window, "F2")
    pointer = Pointer(sandbox.display)
    sent = []
    try:
        # The countdown, with the pointer already moving.
        play_pattern(sandbox, pointer, process, window, rink, zoom, COUNTDOWN_S, answer_boxes=True)
        cpu, wall, ns0, ns1, boxes = play_pattern(sandbox, pointer, process, window, rink, zoom, seconds, True,
                                                  sent)
    finally:
        pointer.close()
    check_running(process, os.path.join(sandbox.root, os.path.basename(program) + ".log"), program)
    rss = peak_rss_kib(process.pid)
    end_game(sandbox, process, window)
    return {"startup": startup, "cpu": cpu, "wall": wall, "rss": rss, "window": (ns0, ns1), "boxes": boxes,
            "sent": sent, "log": os.path.join(sandbox.root, os.path.basename(program) + ".log"),
            "scale": scale, "zoom": zoom}


def run_floor(sandbox, program, title, log_name, seconds, scale=1):
    """A floor started with `--scale scale`. The bare floor paints its
    image at (40, 35) in its window, zoomed; the dressed one at the game's
    rink place below its menu bar."""
    started = time.monotonic()
    process = sandbox.spawn([program, "--scale", str(scale)], log_name=log_name)
    window = sandbox.wait_window(f"the window {title}", 20, pid=process.pid, name=title)
    startup = time.monotonic() - started
    if title == FLOOR_TITLE:
        zoom, rink = window_layout(sandbox.geometry(window)[2:], FLOOR_SIZE, FLOOR_RINK, False)
    else:
        zoom, rink = game_layout(sandbox, window)
    check(zoom == scale, f"{title} shows {zoom}x, not the {scale}x asked for")
    pointer = Pointer(sandbox.display)
    try:
        play_pattern(sandbox, pointer, process, window, rink, zoom, FLOOR_WARMUP_S, answer_boxes=False)
        cpu, wall, ns0, ns1, _ = play_pattern(sandbox, pointer, process, window, rink, zoom, seconds, False)
    finally:
        pointer.close()
    check_running(process, os.path.join(sandbox.root, log_name + ".log"), program)
    rss = peak_rss_kib(process.pid)
    xinput.request_close(sandbox, window)
    sandbox.wait_for(f"{title} to end", lambda: process.poll() is not None, 5)
    return {"startup": startup, "cpu": cpu, "wall": wall, "rss": rss, "window": (ns0, ns1), "boxes": 0,
            "log": os.path.join(sandbox.root, log_name + ".log"), "scale": scale, "zoom": zoom}


def intervals(log_path, window):
    """From the "tick <start> <end> <box>" lines inside the play window: the
    milliseconds from each tick's start to the next one's, the time each tick
    took, and how many intervals were left out because their first tick waited
    in a goal's message box."""
    start, end = window
    ticks = [tick for tick in read_probe_log(log_path)["ticks"] if start <= tick[0] <= end]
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


def read_probe_log(log_path):
    """The probe's lines, by kind: ticks (start, end, box), moves (ns, x, y,
    live), frames (painted ns, shown ns, x, y), the rink's place on the screen
    and its zoom (widget pixels per rink pixel, device pixels per widget
    pixel; 1 and 1 when the log does not say)."""
    ticks, moves, frames, rink, zoom = [], [], [], None, (1.0, 1.0)
    with open(log_path) as f:
        for line in f:
            fields = line.split()
            try:
                if len(fields) == 4 and fields[0] == "tick":
                    ticks.append((int(fields[1]), int(fields[2]), fields[3] == "1"))
                elif len(fields) == 5 and fields[0] == "move":
                    moves.append((int(fields[1]), float(fields[2]), float(fields[3]), fields[4] == "1"))
                elif len(fields) == 6 and fields[0] == "frame":
                    frames.append((int(fields[1]), int(fields[2]), float(fields[3]), float(fields[4])))
                elif len(fields) == 3 and fields[0] == "rink":
                    rink = (int(fields[1]), int(fields[2]))
                elif len(fields) == 3 and fields[0] == "zoom":
                    zoom = (float(fields[1]), float(fields[2]))
            except ValueError:
                continue  # a line of the program's own
    ticks.sort()
    moves.sort()
    frames.sort()
    return {"ticks": ticks, "moves": moves, "frames": frames, "rink": rink, "zoom": zoom}


def clamp(v, bounds):
    return min(max(v, bounds[0]), bounds[1])


def mallet_places(offset, zoom, bounds):
    """Where a pointer `offset` widget pixels from the rink's corner may put
    the mallet, in rink pixels: the offset over the zoom, or the whole rink
    pixel under the pointer, each held inside `bounds`. At 1x both are the
    same."""
    exact = offset / zoom
    return {clamp(exact, bounds), clamp(math.floor(exact), bounds)}


def input_latency(log_path, window, sent):
    """Pairs the moves inside the play window with the frames that show them
    (see the top of this file). Returns the latencies in ms, the XTest-to-
    program times in ms, and counts: moves left out because a goal's message
    came between the move and its frame, moves no frame answered, frames that
    answered moves, and those whose mallet stood where the last move before
    their tick put it."""
    log = read_probe_log(log_path)
    ticks, moves, frames, rink = log["ticks"], log["moves"], log["frames"], log["rink"]
    zoom, device_pixels = log["zoom"]
    start, end = window
    measured = [m for m in moves if start <= m[0] <= end and m[3]]
    box_starts = [t[0] for t in ticks if t[2]]
    tick_ends = [t[1] for t in ticks]
    move_times = [m[0] for m in moves]
    latencies, boxed, answering, placed = [], 0, 0, 0
    waiting = 0  # the first measured move no frame has answered yet
    for painted, shown, x, y in frames:
        if waiting >= len(measured):
            break
        # The last tick that had returned when the frame was painted drew it.
        i = bisect.bisect_right(tick_ends, painted) - 1
        if i < 0:
            continue
        tick_start = ticks[i][0]
        answered = 0
        while waiting < len(measured) and measured[waiting][0] < tick_start:
            moved = measured[waiting][0]
            waiting += 1
            answered += 1
            if bisect.bisect_left(box_starts, moved) != bisect.bisect_right(box_starts, painted):
                boxed += 1
            else:
                latencies.append((shown - moved) / 1e6)
        if answered:
            answering += 1
            last = bisect.bisect_left(move_times, tick_start) - 1
            if rink is not None and last >= 0:
                _, gx, gy, _ = moves[last]
                xs = mallet_places(gx - rink[0], zoom, PLAYER_X)
                ys = mallet_places(gy - rink[1], zoom, PLAYER_Y)
                if any(abs(wx - x) < 1e-3 for wx in xs) and any(abs(wy - y) < 1e-3 for wy in ys):
                    placed += 1
    unanswered = len(measured) - waiting
    # The way in: from the XTest request to the main window receiving it. The
    # requests are in the screen's pixels, the moves in the program's.
    sends = {}
    for ns, x, y in sent:
        sends.setdefault((x, y), []).append(ns)
    transit = []
    for ns, gx, gy, _ in measured:
        times = sends.get((round(gx * device_pixels), round(gy * device_pixels)))
        if times:
            j = bisect.bisect_left(times, ns) - 1
            if j >= 0:
                transit.append((ns - times[j]) / 1e6)
    return latencies, transit, {"boxed": boxed, "unanswered": unanswered, "frames": answering, "placed": placed}


def programs(build):
    """The paths of the game, the probe and the two floors in a build folder."""
    game = os.path.join(build, "bench", "game")
    return (os.path.join(build, "ui", "skorvane"), os.path.join(game, "skorvane_probe"),
            os.path.join(game, "skorvane_floor"), os.path.join(game, "skorvane_floor_dressed"))


def measure(build, seconds, scale=1):
    """One measurement of the game, the probe and the two floors at one zoom,
    each in its own X server: a dict name -> figures; raises Failure."""
    game, probe, floor, dressed = programs(build)
    results = {}
    for name, warmup, run in (
            ("skorvane", COUNTDOWN_S, lambda s: run_game(s, build, game, seconds, scale)),
            ("probe", COUNTDOWN_S, lambda s: run_game(s, build, probe, seconds, scale)),
            ("floor", FLOOR_WARMUP_S, lambda s: run_floor(s, floor, FLOOR_TITLE, "floor", seconds, scale)),
            ("dressed", FLOOR_WARMUP_S,
             lambda s: run_floor(s, dressed, DRESSED_TITLE, "dressed", seconds, scale))):
        print(f"measure: {name} at {scale}x, {warmup + seconds:.0f} s ...", file=sys.stderr, flush=True)
        with Sandbox(f"measure-{name}-{scale}x", deadline_s=seconds + 60, screen=SCREENS[scale]) as sandbox:
            results[name] = run(sandbox)
            if name != "skorvane":
                gaps, work, dropped = intervals(results[name]["log"], results[name]["window"])
                results[name]["ticks"] = distribution(gaps)
                results[name]["work"] = distribution(work)
                results[name]["dropped"] = dropped
            if name == "probe":
                latencies, transit, counts = input_latency(results[name]["log"], results[name]["window"],
                                                           results[name]["sent"])
                results[name]["latency"] = distribution(latencies)
                results[name]["transit"] = distribution(transit)
                results[name]["latency_counts"] = counts
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("SKORVANE_BUILD_DIR",
                                                          os.path.join(HERE, "..", "..", "build")))
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--scale", type=int, choices=SCALES, default=1,
                        help="the zoom the game and the floors are started at (default 1)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for path in programs(build):
        if not os.access(path, os.X_OK):
            print(f"measure: {path} is missing; build the targets skorvane, skorvane_probe, skorvane_floor"
                  " and skorvane_floor_dressed", file=sys.stderr)
            return 2

    try:
        results = measure(build, args.seconds, args.scale)
    except Failure as failure:
        print(f"measure: FAILED: {failure}", file=sys.stderr)
        return 1

    report(results, args.seconds, args.scale)
    return 0


def report(r, seconds, scale=1):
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
    lat = probe["latency"]
    for key, label in (("median", "input latency, median (probe)"), ("p99", "input latency, 99th percentile (probe)"),
                       ("worst", "input latency, worst (probe)")):
        target = f"<= {TARGET_LATENCY_MS:g} ms" if key != "worst" else ""
        rows.append((label, f"{lat[key]:.2f} ms" if lat else "none", "", "", target))

    widths = [max(len(row[i]) for row in rows) for i in range(5)]
    print(f"Skorvane! running game at {scale}x (--scale {scale}): {seconds:g} s of play after the serve, under Xvfb,"
          " pointer moving 60 times a second")
    shown = ", ".join(f"{name} {r[name]['zoom']}x" for name in ("skorvane", "probe") if r[name]["zoom"] != scale)
    if shown:
        print(f"The game ignored --scale {scale}: {shown}; the floors are at {scale}x.")
    for i, row in enumerate(rows):
        print("  ".join(cell.ljust(widths[j]) if j == 0 else cell.rjust(widths[j]) for j, cell in enumerate(row)))
        if i == 0:
            print("  ".join("-" * w for w in widths))
    print()
    print("CPU, memory and start-up: the real skorvane (start-up: process start to the splash mapped).")
    print(f"Tick intervals: skorvane_probe, the same game with a watcher on its simulation timer,"
          f" from one tick's start to the next; its CPU was {cpu(probe):.2f} % of one core,"
          f" peak memory {probe['rss'] / 1024:.1f} MiB.")
    counts, transit = probe["latency_counts"], probe["transit"]
    print(f"Input latency: {lat['n'] if lat else 0} moves, from the main window receiving each to the rink's"
          f" repaint showing the mallet after it handed to the X server; {counts['placed']} of"
          f" {counts['frames']} answering frames had the mallet at the last move's place;"
          f" {counts['boxed']} moves left out for a goal's message, {counts['unanswered']} unanswered."
          + (f" XTest to the program: median {transit['median']:.2f} ms, 99th percentile {transit['p99']:.2f} ms."
             if transit else ""))
    if game["boxes"] or probe["boxes"] or probe["dropped"]:
        print(f"Goal messages answered: skorvane {game['boxes']}, probe {probe['boxes']};"
              f" intervals spanning a message left out: {probe['dropped']}.")
    verdicts = [f"CPU {'within' if cpu(game) < TARGET_CPU_PERCENT else 'OVER'} target",
                f"memory {'within' if game['rss'] <= TARGET_DRESSED_RATIO * dressed['rss'] else 'OVER'}"
                " target against the dressed floor"]
    if pt:
        ok = abs(pt["p99"] - TARGET_TICK_MS) <= TARGET_P99_SLACK_MS
        verdicts.append(f"tick p99 {'within' if ok else 'OUTSIDE'} target")
    if lat:
        verdicts.append(f"input latency p99 {'within' if lat['p99'] <= TARGET_LATENCY_MS else 'OVER'} one tick")
    print("Verdict: " + ", ".join(verdicts) + ".")


if __name__ == "__main__":
    raise SystemExit(main())

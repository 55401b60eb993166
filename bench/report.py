#!/usr/bin/env python3
"""The performance report: one table from one run, each figure the median of
several runs, with the machine it ran on.

- The rules and the drawing: skorvane_bench (Google Benchmark) with
  repetitions, the median of each.
- The match between two players: a rollback of 8 and 16 ticks, the link's
  bytes each way in a busy scripted match (netmatch over the simulated
  network at 100 and 200 ms round trip, 5 % loss), its CPU while the match
  stands paused, and the tick at which the player's own input reaches the
  rules with no input delay.
- The running game against two floors: the bare one, a Qt window with a
  25 ms timer repainting a 240 x 400 image, and the dressed one, the same
  window with the game's menu bar, labels and fonts and one loaded sound
  effect. N runs of bench/game/measure.py, each one measuring the game, the
  probe (the game with watchers on its ticks, its pointer moves and its
  rink's repaints) and both floors; the median of each figure over the runs.
  Every run measures each zoom (--scales, 1x and 2x by default): the game
  and the probe started with `--scale N`, the floors zoomed alike, each
  zoom's rows against the floors at that zoom.
- The input latency, from the probe: from a pointer move reaching the
  program to the rink's repaint showing the mallet at that move's place,
  handed to the X server; the median over the runs of each run's median and
  99th percentile.

Usage: report.py [--build DIR] [--runs N] [--seconds S] [--repetitions R] [--scales 1,2]
"""

import argparse
import json
import os
import platform
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "game"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import measure  # noqa: E402
from runner import Failure  # noqa: E402

LEVELS = range(6)
# Targets: the rules' own, and the running game's against the floor.
TICK_NS = 1000.0
DRAWING_NS = 5000.0
REDRAW_NS = 100000.0
# What recording a match may add to a tick (a pointer move and a tick kept).
RECORDING_NS = 200.0
FLOOR_RATIO = 1.3
DRESSED_RATIO = 1.3
TICK_MS = 25.0
TICK_SLACK_MS = 2.0
LATENCY_MS = 25.0  # one tick
# Between two players: a rollback of 16 ticks within 1 % of a tick, the link
# within 3 kB/s each way, the own input in the rules the next tick.
ROLLBACK_NS = 250000.0
LINK_BPS = 3000.0
OWN_ANSWER_TICKS = 1
LINK_DELAYS_MS = (50, 100)


def machine():
    model, cores = "unknown CPU", os.cpu_count()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = "?"
    try:
        with open("/proc/meminfo") as f:
            for line in f:
                if line.startswith("MemTotal:"):
                    memory = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB"
    except OSError:
        pass
    load = " ".join(f"{x:.2f}" for x in os.getloadavg())
    return (f"{model}, {cores} cores, {memory} memory, Linux {platform.release()},"
            f" load average at start {load}")


def run_benchmarks(build, repetitions):
    """The median real time per iteration, in ns, of each benchmark the table
    needs, by its name; and the medians of each one's counters."""
    program = os.path.join(build, "bench", "skorvane_bench")
    if not os.access(program, os.X_OK):
        raise Failure(f"{program} is missing; build the target skorvane_bench")
    argv = [program, ("--benchmark_filter=^BM_(StepSimulation|MoveOpponent|QuietTickDrawing|RedrawRink|MatchTick"
             "|PlayAgain|LinkBytes|LinkIdle|OwnInputAnswer)"),
            f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
            "--benchmark_min_time=0.1", "--benchmark_format=json"]
    print(f"report: skorvane_bench, {repetitions} repetitions ...", file=sys.stderr, flush=True)
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=300)
    if done.returncode != 0:
        raise Failure(f"skorvane_bench failed with status {done.returncode}")
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    medians, counters = {}, {}
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("error_occurred"):
            raise Failure(f"skorvane_bench: {entry['run_name']}: {entry.get('error_message', 'failed')}")
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry["real_time"] * scale[entry["time_unit"]]
            counters[entry["run_name"]] = {k: v for k, v in entry.items() if isinstance(v, (int, float))}
    return medians, counters


def run_game_measurements(build, runs, seconds, scales):
    """Each run measures every zoom in turn; the runs of each zoom, by zoom."""
    results = {scale: [] for scale in scales}
    for i in range(runs):
        for scale in scales:
            print(f"report: running game at {scale}x, run {i + 1} of {runs}", file=sys.stderr, flush=True)
            results[scale].append(measure.measure(build, seconds, scale))
    return results


def median_of(results, pick):
    values = [v for v in (pick(r) for r in results) if v is not None]
    return statistics.median(values) if values else None


def ns_text(ns):
    if ns is None:
        return "none"
    if ns < 1000:
        return f"{ns:.1f} ns"
    return f"{ns / 1000:.2f} us"


def verdict(ok):
    if ok is None:
        return "n/a"
    return "pass" if ok else "MISS"


def shown_zooms(runs):
    """The zooms the game's and the probe's windows showed over the runs."""
    return sorted({r[name]["zoom"] for r in runs for name in ("skorvane", "probe")})


def zoom_text(scale, runs):
    """The zoom column: the zoom asked for, and what the game showed when it
    showed another."""
    shown = shown_zooms(runs)
    if shown == [scale]:
        return f"{scale}x"
    return f"{scale}x (shown {'/'.join(f'{z}x' for z in shown)})"


def table(bench, counters, runs_by_scale, seconds, repetitions):
    rows = [("measure", "zoom", "skorvane", "floor", "game/floor", "target", "")]

    def bench_row(label, name, target_ns):
        value = bench.get(name)
        ok = None if value is None else value < target_ns
        rows.append((label, "", ns_text(value), "", "", f"< {ns_text(target_ns)}", verdict(ok)))

    bench_row("StepSimulation, quiet tick (level 2)", "BM_StepSimulationQuiet", TICK_NS)
    for level in LEVELS:
        bench_row(f"StepSimulation, busy tick, level {level}", f"BM_StepSimulationBusy/level:{level}", TICK_NS)
    for level in LEVELS:
        bench_row(f"MoveOpponent, level {level}", f"BM_MoveOpponent/level:{level}", TICK_NS)
    bench_row("a tick's incremental drawing", "BM_QuietTickDrawing", DRAWING_NS)
    bench_row("RedrawRink", "BM_RedrawRink", REDRAW_NS)
    straight = bench.get("BM_MatchTickStraight")
    recorded = bench.get("BM_MatchTickRecorded")
    cost = recorded - straight if straight is not None and recorded is not None else None
    rows.append(("a match tick with a pointer move, recorded", "", ns_text(recorded), ns_text(straight),
                 "", "", ""))
    rows.append(("what recording adds to a tick", "", ns_text(cost), "", "",
                 f"< {ns_text(RECORDING_NS)}", verdict(None if cost is None else cost < RECORDING_NS)))

    def counter(name, key):
        return counters.get(name, {}).get(key)

    for depth in (8, 16):
        us = counter(f"BM_PlayAgain/{depth}", "us_per_rollback")
        ns = None if us is None else us * 1000
        target = ROLLBACK_NS if depth == 16 else None
        rows.append((f"a rollback, {depth} ticks played again", "", ns_text(ns), "", "",
                     f"< {ns_text(target)}" if target else "",
                     verdict(None if ns is None else ns < target) if target else ""))
    for delay in LINK_DELAYS_MS:
        name = f"BM_LinkBytes/delay_ms:{delay}/iterations:1"
        host, guest = counter(name, "host_Bps"), counter(name, "guest_Bps")
        text = f"{host:.0f}/{guest:.0f} B/s" if host is not None and guest is not None else "none"
        rows.append((f"link, host/guest bytes a second, {2 * delay} ms round trip, 5 % loss", "", text, "", "",
                     f"< {LINK_BPS:.0f} B/s", verdict(None if host is None else max(host, guest) < LINK_BPS)))
    idle = bench.get("BM_LinkIdle")
    rows.append(("link CPU per second of a paused match", "", ns_text(idle), "", "", "", ""))
    answer = counter("BM_OwnInputAnswer/input_delay:0", "answer_ticks")
    rows.append(("own input in the rules, input delay 0", "",
                 "none" if answer is None else f"after {answer:.0f} tick", "", "",
                 f"after {OWN_ANSWER_TICKS} tick", verdict(None if answer is None else answer == OWN_ANSWER_TICKS)))

    def cpu(result):
        return 100.0 * result["cpu"] / result["wall"]

    def ratio(a, b):
        return a / b if a is not None and b else None

    def figure(value, unit, digits):
        return f"{value:.{digits}f} {unit}" if value is not None else "none"

    scales = sorted(runs_by_scale)
    zooms = {scale: zoom_text(scale, runs_by_scale[scale]) for scale in scales}

    # Each measure of the running game gets a row per zoom, the game against
    # the floors at the same zoom.
    def ratio_rows(label, game_pick, floor_pick, unit, digits, limit):
        for scale in scales:
            runs = runs_by_scale[scale]
            a, b = median_of(runs, game_pick), median_of(runs, floor_pick)
            r = ratio(a, b)
            rows.append((label, zooms[scale], figure(a, unit, digits), figure(b, unit, digits),
                         f"{r:.2f}x" if r is not None else "n/a", f"<= {limit:g}x" if limit else "",
                         verdict(None if r is None else r <= limit) if limit else ""))

    ratio_rows("CPU, % of one core while playing", lambda r: cpu(r["skorvane"]), lambda r: cpu(r["floor"]), "%", 2,
               FLOOR_RATIO)
    ratio_rows("CPU, against the dressed floor", lambda r: cpu(r["skorvane"]), lambda r: cpu(r["dressed"]), "%", 2,
               None)
    ratio_rows("peak resident memory (VmHWM)", lambda r: r["skorvane"]["rss"] / 1024,
               lambda r: r["floor"]["rss"] / 1024, "MiB", 1, FLOOR_RATIO)
    ratio_rows("peak memory, against the dressed floor", lambda r: r["skorvane"]["rss"] / 1024,
               lambda r: r["dressed"]["rss"] / 1024, "MiB", 1, DRESSED_RATIO)
    ratio_rows("start-up to the first window mapped", lambda r: r["skorvane"]["startup"] * 1000,
               lambda r: r["floor"]["startup"] * 1000, "ms", 0, None)
    for key, label in (("median", "tick interval, median"), ("p99", "tick interval, 99th percentile"),
                       ("worst", "tick interval, worst")):
        for scale in scales:
            runs = runs_by_scale[scale]
            g = median_of(runs, lambda r: r["probe"]["ticks"][key] if r["probe"]["ticks"] else None)
            f = median_of(runs, lambda r: r["floor"]["ticks"][key] if r["floor"]["ticks"] else None)
            target, ok = "", None
            if key == "p99":
                target = f"{TICK_MS:g} +/- {TICK_SLACK_MS:g} ms"
                ok = None if g is None else abs(g - TICK_MS) <= TICK_SLACK_MS
            rows.append((label, zooms[scale], figure(g, "ms", 2), figure(f, "ms", 2),
                         f"{g / f:.2f}x" if g and f else "", target, verdict(ok) if target else ""))
    for scale in scales:
        work = median_of(runs_by_scale[scale],
                         lambda r: r["probe"]["work"]["median"] if r["probe"]["work"] else None)
        rows.append(("time inside a tick's handler, median", zooms[scale],
                     f"{work * 1000:.0f} us" if work is not None else "none", "", "", "", ""))
    latency = {scale: {} for scale in scales}
    for key, label in (("median", "input latency, median"), ("p99", "input latency, 99th percentile")):
        for scale in scales:
            value = median_of(runs_by_scale[scale],
                              lambda r: r["probe"]["latency"][key] if r["probe"]["latency"] else None)
            latency[scale][key] = value
            rows.append((label, zooms[scale], figure(value, "ms", 2), "", "", f"<= {LATENCY_MS:g} ms",
                         verdict(None if value is None else value <= LATENCY_MS)))

    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    lines = []
    for i, row in enumerate(rows):
        lines.append("  ".join(cell.ljust(widths[j]) if j == 0 else cell.rjust(widths[j])
                               for j, cell in enumerate(row)).rstrip())
        if i == 0:
            lines.append("  ".join("-" * w for w in widths))
    misses = sum(1 for row in rows[1:] if row[6] == "MISS")

    def each_zoom(text):
        return "; ".join(f"at {scale}x {text(scale, runs_by_scale[scale])}" for scale in scales)

    def probe_text(scale, runs):
        ticks = median_of(runs, lambda r: r["probe"]["ticks"]["n"] if r["probe"]["ticks"] else None)
        probe_cpu = median_of(runs, lambda r: cpu(r["probe"]))
        return f"about {ticks or 0:.0f} intervals a run, its CPU {probe_cpu:.2f} % of one core"

    def latency_text(scale, runs):
        moves = median_of(runs, lambda r: r["probe"]["latency"]["n"] if r["probe"]["latency"] else None)
        worst = max((r["probe"]["latency"]["worst"] for r in runs if r["probe"]["latency"]), default=None)
        transit = median_of(runs, lambda r: r["probe"]["transit"]["median"] if r["probe"]["transit"] else None)
        frames = sum(r["probe"]["latency_counts"]["frames"] for r in runs)
        placed = sum(r["probe"]["latency_counts"]["placed"] for r in runs)
        p99 = latency[scale]["p99"]
        if p99 is None:
            return "no moves were answered"
        gap = p99 - LATENCY_MS
        return (f"about {moves or 0:.0f} moves a run, the 99th percentile {abs(gap):.2f} ms"
                f" {'over' if gap > 0 else 'inside'} one tick, the worst move {worst:.2f} ms,"
                f" {placed} of {frames} answering frames with the mallet at the last move's place"
                + (f", XTest to the program {transit:.2f} ms more (median)" if transit is not None else ""))

    screens = ", ".join(f"{measure.SCREENS[scale][0]} x {measure.SCREENS[scale][1]} at {scale}x" for scale in scales)
    runs_made = len(runs_by_scale[scales[0]])
    notes = [
        f"Rules and drawing: skorvane_bench, median of {repetitions} repetitions (real time per call).",
        "Between two players (skorvane_bench): a rollback is the state put back 8 or 16 ticks in a scripted"
        " match and those ticks played again, the state kept after each; the link's bytes are a minute of both"
        " pointers moving every tick over the simulated network (10 ms jitter), each way's bytes over the"
        " match's length; the paused match's CPU is both sessions serviced every 5 ms over a second of the"
        " match at 100 ms round trip.",
        f"Running game: median of {runs_made} runs at each zoom, each {measure.COUNTDOWN_S:g} s of countdown and"
        f" {seconds:g} s of play under Xvfb (screen {screens}) with the pointer moving 60 times a second over the"
        " same rink pixels at every zoom; skorvane and skorvane_probe started with --scale N, as a player starts"
        " the game, and the floors with --scale N; the game against the floors at the same zoom. CPU, memory"
        " and start-up of the real skorvane (start-up: process start to the splash mapped); tick intervals from"
        " skorvane_probe, the same game with watchers on its simulation timer, pointer moves and rink repaints ("
        + each_zoom(probe_text) + ").",
        "Floors: skorvane_floor, a bare window of the game's size repainting a 240 x 400 image every 25 ms;"
        " skorvane_floor_dressed, the same with the game's menu bar, side panel, labels in Arial at 8.25 to 60 pt"
        " and one loaded sound effect. Started with --scale N, both zoom as the game does: the window, its"
        " places, sizes and fonts N times larger and the image drawn nearest-neighbour, each pixel an N x N"
        " square. Both repaint"
        " their whole image every tick, the game only the squares that changed.",
        "Input latency (probe): from the main window receiving a pointer move to the end of the window's repaint"
        " that showed the player's mallet as the next tick left it, handed to the X server; a move overtaken"
        " before that tick counts until the frame of the later one; " + each_zoom(latency_text) + ".",
    ]
    for scale in scales:
        shown = shown_zooms(runs_by_scale[scale])
        if shown != [scale]:
            notes.append(f"At --scale {scale} the game showed a {'/'.join(f'{z}x' for z in shown)} window: its"
                         f" {scale}x rows measure the window it showed against the floors at {scale}x.")
    notes.append(f"{misses} of {len(rows) - 1} rows miss their target." if misses else "Every target met.")
    return lines, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("SKORVANE_BUILD_DIR", os.path.join(HERE, "..", "build")))
    parser.add_argument("--runs", type=int, default=3, help="runs of the running-game measurement (default 3)")
    parser.add_argument("--seconds", type=float, default=8.0, help="seconds of play a run measures (default 8)")
    parser.add_argument("--repetitions", type=int, default=5, help="Google Benchmark repetitions (default 5)")
    parser.add_argument("--scales", default="1,2",
                        help="the zooms the running game and the floors are measured at, e.g. 1,2 (default 1,2)")
    args = parser.parse_args()
    if args.runs < 1 or args.repetitions < 1 or args.seconds <= 0:
        parser.error("--runs, --repetitions and --seconds must be positive")
    try:
        scales = sorted({int(part) for part in args.scales.split(",")})
    except ValueError:
        scales = []
    if not scales or any(scale not in measure.SCALES for scale in scales):
        parser.error("--scales takes zooms from 1, 2 and 3, separated by commas")
    build = os.path.abspath(args.build)
    for path in measure.programs(build):
        if not os.access(path, os.X_OK):
            print(f"report: {path} is missing; build the targets skorvane, skorvane_probe, skorvane_floor"
                  " and skorvane_floor_dressed", file=sys.stderr)
            return 2

    where = machine()
    started = time.monotonic()
    try:
        bench, counters = run_benchmarks(build, args.repetitions)
        runs = run_game_measurements(build, args.runs, args.seconds, scales)
    except Failure as failure:
        print(f"report: FAILED: {failure}", file=sys.stderr)
        return 1
    lines, notes = table(bench, counters, runs, args.seconds, args.repetitions)
    print(f"Skorvane! performance report, {time.strftime('%Y-%m-%d %H:%M')}")
    print(f"Machine: {where}")
    print()
    print("\n".join(lines))
    print()
    for note in notes:
        print(note)
    print(f"Report made in {time.monotonic() - started:.0f} s.")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

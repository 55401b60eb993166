#!/usr/bin/env python3
"""The real program soak: skorvane under its own Xvfb, with its own runtime
and home folders and a private copy of the program folder, played by
scripted X input for MINUTES (matches started with F2 or a click, pointer
patterns with fast sweeps, goal messages and record dialogs answered, pauses
now and then). Resident memory is sampled every 10 s.

Passes when the program lives to the end and exits on Exit, prints nothing
on stderr beyond the audio lines allowed in real_play.py, and its resident
memory grows by less than 1 MiB from the end of the first minute to the end.

Usage: soak_real.py BUILD_DIR [MINUTES] [--seed N]
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from game import program_folder, start_game  # noqa: E402
from real_play import Player, allowed_lines, rss_kib, unexpected_lines  # noqa: E402
from runner import Failure, check, log  # noqa: E402
from sandbox import Sandbox  # noqa: E402

SAMPLE_S = 10
GROWTH_LIMIT_KIB = 1024


def soak(build, minutes, seed):
    duration = minutes * 60
    with Sandbox("soak-real", deadline_s=duration + 120) as sandbox:
        program = program_folder(sandbox, build)
        process, window, rink = start_game(sandbox, build, program=program)
        player = Player(sandbox, process, window, rink, seed)
        samples = []  # (seconds since the start, VmRSS KiB)
        t0 = time.monotonic()
        next_sample = [0.0]

        def sample():
            t = time.monotonic() - t0
            if t >= next_sample[0] and player.alive():
                samples.append((t, rss_kib(process.pid)))
                next_sample[0] += SAMPLE_S

        try:
            player.start_with_f2()
            while time.monotonic() - t0 < duration:
                check(player.alive(), f"the program died with status {process.returncode}")
                action = player.rng.random()
                if action < 0.08:
                    player.start_with_f2()
                elif action < 0.16:
                    player.pause_resume(player.rng.uniform(0.3, 2.0))
                else:
                    # A click: starts the next match once one has ended.
                    player.left_click()
                left = duration - (time.monotonic() - t0)
                player.pattern(min(left, player.rng.uniform(2, 8)), on_second=sample)
                sample()
            check(player.alive(), f"the program died with status {process.returncode}")
            samples.append((time.monotonic() - t0, rss_kib(process.pid)))
            status = player.exit_by_menu()
        finally:
            player.close()
        log_path = os.path.join(sandbox.root, "program.log")
        extra = unexpected_lines(log_path)
        allowed = allowed_lines(log_path)
        after_minute = [rss for t, rss in samples if t >= 60] or [samples[-1][1]]
        base, last = after_minute[0], samples[-1][1]
        rss_values = [rss for _, rss in samples]
        print(f"soak_real: {minutes:g} min of play, seed {seed}")
        print(f"  actions: {player.counts}")
        print(f"  RSS samples ({len(samples)}, every {SAMPLE_S} s): first {rss_values[0]} KiB,"
              f" at 1 min {base} KiB, min {min(rss_values)} KiB, max {max(rss_values)} KiB, last {last} KiB;"
              f" growth after the first minute {last - base:+d} KiB (limit {GROWTH_LIMIT_KIB})")
        print(f"  RSS trace (KiB): {' '.join(str(v) for v in rss_values)}")
        print(f"  allowed stderr lines: {allowed or 'none'}")
        print(f"  exit status on Exit: {status}")
        check(status == 0, f"Exit ended the program with status {status}")
        check(not extra, "unexpected output: " + " | ".join(extra[:10]))
        check(last - base < GROWTH_LIMIT_KIB, f"resident memory grew by {last - base} KiB after the first minute")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("minutes", nargs="?", type=float, default=10.0)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    if args.minutes <= 0:
        parser.error("MINUTES must be positive")
    try:
        soak(os.path.abspath(args.build), args.minutes, args.seed)
    except Failure as failure:
        log(f"soak_real: FAILED: {failure}")
        return 1
    print("soak_real: passed")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

#!/usr/bin/env bash
# The performance report: the rules' and the drawing's benchmarks, the running
# game against the bare and the dressed floor at 1x and at 2x (--scale 2), and
# its input latency; one table, each figure a median of runs.
#   bench/report.sh [--build DIR] [--runs N] [--seconds S] [--repetitions R] [--scales 1,2]
# Needs skorvane, skorvane_probe, skorvane_floor, skorvane_floor_dressed and
# skorvane_bench built in DIR (default: $SKORVANE_BUILD_DIR, else ./build),
# and Xvfb, xdotool, xwininfo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec env PYTHONDONTWRITEBYTECODE=1 python3 "$here/report.py" "$@"

#!/usr/bin/env bash
# Measures the running game under Xvfb against a bare Qt window (the floor):
#   bench/game/measure.sh [--build DIR] [--seconds N]
# Needs the targets skorvane, skorvane_probe and skorvane_floor built in DIR
# (default: $SKORVANE_BUILD_DIR, else ./build), and Xvfb, xdotool, xwininfo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec env PYTHONDONTWRITEBYTECODE=1 python3 "$here/measure.py" "$@"

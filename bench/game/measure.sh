#!/usr/bin/env bash
# Measures the running game under Xvfb against two floors, a bare Qt window
# and the same dressed with the game's menus, labels and a sound, all at one
# zoom (--scale N, 1 by default):
#   bench/game/measure.sh [--build DIR] [--seconds N] [--scale N]
# Needs the targets skorvane, skorvane_probe, skorvane_floor and
# skorvane_floor_dressed built in DIR
# (default: $SKORVANE_BUILD_DIR, else ./build), and Xvfb, xdotool, xwininfo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec env PYTHONDONTWRITEBYTECODE=1 python3 "$here/measure.py" "$@"

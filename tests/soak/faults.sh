#!/usr/bin/env bash
# Fault injection on the real program under Xvfb (needs root for the mounts):
#   tests/soak/faults.sh [--build DIR] [SCENARIO...] [--kills N] [--game-kills N] [--seed N]
# Scenarios: readonly diskfull nosound noaudio kill-save kill-game (default
# all, about two minutes). DIR defaults to $SKORVANE_BUILD_DIR, else ./build.
# Every process, mount and folder it made is removed on the way out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${SKORVANE_BUILD_DIR:-$here/../../build}
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
exec env PYTHONDONTWRITEBYTECODE=1 python3 "$here/faults.py" "$build" "${args[@]}"

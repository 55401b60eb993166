#!/usr/bin/env bash
# The real program under Xvfb for MINUTES of scripted play (default 10):
#   tests/soak/soak_real.sh [MINUTES] [--build DIR] [--seed N]
# DIR defaults to $SKORVANE_BUILD_DIR, else ./build. Stops by itself; every
# process and folder it made is removed on the way out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${SKORVANE_BUILD_DIR:-$here/../../build}
minutes=10
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seed) extra+=(--seed "$2"); shift 2 ;;
    *) minutes=$1; shift ;;
  esac
done
exec env PYTHONDONTWRITEBYTECODE=1 python3 "$here/soak_real.py" "$build" "$minutes" "${extra[@]}"

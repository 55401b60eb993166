#!/bin/sh
# Builds the fuzzers (build_fuzzers.sh) and runs each for SECONDS (default 60),
# one after the other, each on a fresh copy of its seed corpus. Exit 1 as soon
# as one finds a fault; 77 when there is no clang++.
# Usage: run_all.sh [SECONDS] [FUZZ BUILD FOLDER]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build=${2:-$src/build/fuzz}
case "$seconds" in
  ''|*[!0-9]*) echo "run_all.sh: SECONDS must be a whole number" >&2; exit 2 ;;
esac
sh "$here/build_fuzzers.sh" "$src" "$build"
for fuzzer in ini simtrace matchtrace replay wire; do
  echo "== $fuzzer fuzzer, $seconds s"
  sh "$here/run_fuzz.sh" "$fuzzer" "$build" "$build/runs/$fuzzer" "$seconds"
done

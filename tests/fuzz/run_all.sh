#!/bin/sh
# Runs every fuzzer for SECONDS each (default 60), one after the other, each
# on a fresh copy of its seed corpus. Exit 1 as soon as one finds a fault;
# 77 when there is no clang++.
# Usage: run_all.sh [SECONDS] [WORK DIR] [GENERATED DIR]
# The matchtrace and replay fuzzers need the build's generated headers
# (GENERATED DIR, build/generated); without them they are left out.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
seconds=${1:-60}
work=${2:-${TMPDIR:-/tmp}/skorvane_fuzz}
generated=${3:-}
case "$seconds" in
  ''|*[!0-9]*) echo "run_all.sh: SECONDS must be a whole number" >&2; exit 2 ;;
esac
fuzzers="ini simtrace"
[ -n "$generated" ] && fuzzers="$fuzzers matchtrace replay"
for fuzzer in $fuzzers; do
  echo "== $fuzzer fuzzer, $seconds s"
  sh "$here/run_fuzz.sh" "$fuzzer" "$src" "$work/$fuzzer" "$seconds" "$generated"
done

#!/bin/sh
# Runs one fuzzer of the fuzz build (build_fuzzers.sh makes it) for a bounded
# time on a fresh copy of its seed corpus. Exit 77 (skipped) when there is no
# clang++, so no fuzz build.
# Usage: run_fuzz.sh ini|simtrace|matchtrace|replay|wire <fuzz build folder> <work dir> <seconds>
#   ini         the settings-file reader and the records store
#   simtrace    the simtrace script reader over the simulation and opponent
#   matchtrace  the matchtrace script reader over the whole match flow
#   replay      the replay file reader and the playback through the match flow
#   wire        the network link's message reader
set -eu
name=$1
build=$2
work=$3
seconds=$4
if [ -z "$(command -v clang++ || command -v clang++-14 || true)" ]; then
  echo "clang++ not found: the fuzzer is not built"
  exit 77
fi
src=$(cd "$(dirname "$0")/../.." && pwd)
case "$name" in
  ini) max_len=4096 ;;
  simtrace) max_len=2048 ;;
  matchtrace) max_len=4096 ;;
  # Large enough for the corpus's deepest nesting of windows, which once
  # overflowed the stack.
  replay) max_len=262144 ;;
  # A little above the link's packet cap, so the cap itself is tried.
  wire) max_len=1300 ;;
  *) echo "run_fuzz.sh: no fuzzer named '$name'" >&2; exit 2 ;;
esac
fuzzer=$build/tests/fuzz/${name}_fuzz
if [ ! -x "$fuzzer" ]; then
  echo "run_fuzz.sh: $fuzzer is not built (tests/fuzz/build_fuzzers.sh builds it)" >&2
  exit 2
fi
mkdir -p "$work"
rm -rf "$work/corpus"
cp -R "$src/tests/fuzz/corpus/$name" "$work/corpus"
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -timeout=5 -error_exitcode=1 -timeout_exitcode=1 -rss_limit_mb=2048 \
  -max_len="$max_len" -print_final_stats=1 corpus

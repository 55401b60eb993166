#!/bin/sh
# Builds the simtrace script fuzzer with clang (libFuzzer, address and
# undefined behaviour sanitizers) over the simulation and opponent sources and
# runs it for a bounded time on a fresh copy of the seed corpus. Exit 77
# (skipped) when there is no clang++.
# Usage: run_simtrace_fuzz.sh <source dir> <work dir> <seconds>
set -eu
src=$1
work=$2
seconds=$3
cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cxx" ]; then
  echo "clang++ not found: the fuzzer is not built"
  exit 77
fi
mkdir -p "$work"
rm -rf "$work/corpus"
cp -R "$src/tests/fuzz/corpus/simtrace" "$work/corpus"
# shellcheck disable=SC2046
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -ffp-contract=off -Wall -Wextra -Wpedantic -I"$src" -I"$src/tools/simtrace" \
  "$src/tests/fuzz/simtrace_fuzz.cpp" "$src/tools/simtrace/simtrace.cpp" \
  $(ls "$src"/sim/*.cpp "$src"/opponent/*.cpp) \
  -o "$work/simtrace_fuzz"
cd "$work"
exec ./simtrace_fuzz -max_total_time="$seconds" -timeout=5 -error_exitcode=1 -timeout_exitcode=1 -rss_limit_mb=2048 \
  -max_len=2048 -print_final_stats=1 corpus

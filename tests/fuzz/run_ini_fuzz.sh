#!/bin/sh
# Builds the settings-file fuzzer with clang (libFuzzer, address and undefined
# behaviour sanitizers) and runs it for a bounded time on a fresh copy of the
# seed corpus. Exit 77 (skipped) when there is no clang++.
# Usage: run_ini_fuzz.sh <source dir> <work dir> <seconds>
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
cp -R "$src/tests/fuzz/corpus/ini" "$work/corpus"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Wpedantic -I"$src" \
  "$src/tests/fuzz/ini_fuzz.cpp" "$src/records/ini_file.cpp" \
  "$src/records/records_store.cpp" "$src/records/safe_save.cpp" \
  -o "$work/ini_fuzz"
cd "$work"
exec ./ini_fuzz -max_total_time="$seconds" -timeout=5 -error_exitcode=1 -timeout_exitcode=1 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 corpus

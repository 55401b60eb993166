#!/bin/sh
# Builds one fuzzer with clang (libFuzzer, address and undefined behaviour
# sanitizers) and runs it for a bounded time on a fresh copy of its seed
# corpus. Exit 77 (skipped) when there is no clang++.
# Usage: run_fuzz.sh ini|simtrace|matchtrace|replay <source dir> <work dir> <seconds> [<generated dir>]
#   ini         the settings-file reader and the records store
#   simtrace    the simtrace script reader over the simulation and opponent
#   matchtrace  the matchtrace script reader over the whole match flow; it needs
#               the build's generated headers (the version) from <generated dir>
#   replay      the replay file reader and the playback through the match flow;
#               it needs the generated headers too
set -eu
name=$1
src=$2
work=$3
seconds=$4
generated=${5:-}
cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cxx" ]; then
  echo "clang++ not found: the fuzzer is not built"
  exit 77
fi
case "$name" in
  ini)
    sources="$src/records/ini_file.cpp $src/records/records_store.cpp $src/records/safe_save.cpp $src/records/printable_text.cpp"
    max_len=4096 ;;
  simtrace)
    sources="$src/tools/simtrace/simtrace.cpp $(ls "$src"/tools/trace/*.cpp "$src"/sim/*.cpp "$src"/opponent/*.cpp | tr '\n' ' ')"
    max_len=2048 ;;
  matchtrace)
    if [ ! -f "$generated/skorvane_version.h" ]; then
      echo "run_fuzz.sh: matchtrace needs the build's generated folder (skorvane_version.h)" >&2
      exit 2
    fi
    sources="$(ls "$src"/tools/matchtrace/*.cpp "$src"/tools/trace/*.cpp "$src"/sim/*.cpp "$src"/opponent/*.cpp \
      "$src"/match/*.cpp "$src"/records/*.cpp | grep -v '/tools/matchtrace/main.cpp' | tr '\n' ' ')"
    sources="$sources $src/tools/headless/virtual_scheduler.cpp $src/tools/headless/headless_ports.cpp"
    max_len=4096 ;;
  replay)
    if [ ! -f "$generated/skorvane_version.h" ]; then
      echo "run_fuzz.sh: replay needs the build's generated folder (skorvane_version.h)" >&2
      exit 2
    fi
    sources="$(ls "$src"/replay/*.cpp "$src"/sim/*.cpp "$src"/opponent/*.cpp "$src"/match/*.cpp \
      "$src"/records/*.cpp | tr '\n' ' ')"
    # Large enough for the corpus's deepest nesting of windows, which once
    # overflowed the stack.
    max_len=262144 ;;
  *) echo "run_fuzz.sh: no fuzzer named '$name'" >&2; exit 2 ;;
esac
mkdir -p "$work"
rm -rf "$work/corpus"
cp -R "$src/tests/fuzz/corpus/$name" "$work/corpus"
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -ffp-contract=off -Wall -Wextra -Wpedantic -I"$src" -I"$src/tools" -I"$src/tools/trace" \
  -I"$src/tools/simtrace" -I"$src/tools/matchtrace" ${generated:+-I"$generated"} \
  "$src/tests/fuzz/${name}_fuzz.cpp" $sources -o "$work/${name}_fuzz"
cd "$work"
exec "./${name}_fuzz" -max_total_time="$seconds" -timeout=5 -error_exitcode=1 -timeout_exitcode=1 -rss_limit_mb=2048 \
  -max_len="$max_len" -print_final_stats=1 corpus

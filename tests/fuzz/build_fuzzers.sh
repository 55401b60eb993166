#!/bin/sh
# Makes the fuzz build (the fuzz preset: clang++, SKORVANE_FUZZERS) in BUILD
# FOLDER, configuring it the first time, and builds every fuzzer there.
# Exit 77 (skipped) when there is no clang++.
# Usage: build_fuzzers.sh <source dir> <build folder>
set -eu
src=$1
build=$2
cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cxx" ]; then
  echo "clang++ not found: the fuzzers are not built"
  exit 77
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$src" --preset fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx"
fi
cmake --build "$build" --target fuzzers --parallel "${SKORVANE_FUZZ_JOBS:-4}"

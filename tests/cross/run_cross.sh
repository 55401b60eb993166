#!/bin/sh
# Cross-builds the rules, their tools and their tests for one Debian
# architecture (cmake/toolchains/cross.cmake, Debian's cross compiler) into
# BUILD_ROOT/<arch> and runs, under qemu-user-static, what must give the same
# bits on every architecture: the rules' unit tests, the simtrace and
# matchtrace cases, the golden match of every level, the ladder and soak
# checks, and the replays recorded on amd64 proved with their digests.
#   run_cross.sh SOURCE BUILD_ROOT ARCH [JOBS]
# Exit status 77 (skipped) when the architecture's compiler or qemu is missing.
set -eu
source=$1 root=$2 arch=$3 jobs=${4:-4}
case "$arch" in
  i386) triplet=i686-linux-gnu qemu=i386 ;;
  arm64) triplet=aarch64-linux-gnu qemu=aarch64 ;;
  armhf) triplet=arm-linux-gnueabihf qemu=arm ;;
  ppc64el) triplet=powerpc64le-linux-gnu qemu=ppc64le ;;
  s390x) triplet=s390x-linux-gnu qemu=s390x ;;
  riscv64) triplet=riscv64-linux-gnu qemu=riscv64 ;;
  *) echo "run_cross.sh: no such architecture: $arch" >&2; exit 2 ;;
esac
for tool in "$triplet-g++" "qemu-$qemu-static"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_cross.sh: $tool is not installed; $arch skipped" >&2
    exit 77
  fi
done
folder=$root/$arch
started=$(date +%s)
if [ ! -f "$folder/build.ninja" ]; then
  mkdir -p "$folder"
  cmake -S "$source" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/cross.cmake" -DSKORVANE_CROSS_ARCH="$arch" \
    >"$folder/configure.log" 2>&1 || { cat "$folder/configure.log" >&2; exit 1; }
fi
cmake --build "$folder" --parallel "$jobs" --target cross_tests
built=$(date +%s)
# What the rules compute, not what the host's processes do: the leftovers of
# other processes, a FIFO's read and the sanitized soak (no sanitizers under
# qemu) stay with the native build.
(cd "$folder" && ctest --output-on-failure --timeout 600 --parallel "$jobs" -L core \
  -E 'soak_headless_mini|ReplayLeftovers|OnlyARegularFileIsRead')
finished=$(date +%s)
echo "run_cross.sh: $arch built in $((built - started)) s, tested in $((finished - built)) s"

#!/bin/sh
# check_installed.sh SOURCE DEB SCRATCH: the package's autopkgtests
# (SOURCE/debian/tests/control) run on DEB without installing it: the .deb is
# unpacked into SCRATCH/root with dpkg -x and each test runs from SOURCE with
# SKORVANE_ROOT naming that folder, as autopkgtest would run it on the
# installed package. Their Depends beyond the package itself (xvfb, xdotool,
# ...) must be installed. Every test runs; the status is 1 if any failed.
set -eu
if [ $# -ne 3 ]; then
  echo "usage: check_installed.sh SOURCE DEB SCRATCH" >&2
  exit 2
fi
source=$(cd "$1" && pwd -P)
deb=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch/root"
scratch=$(cd "$scratch" && pwd -P)
dpkg -x "$deb" "$scratch/root"
tests=$(sed -n 's/^Tests:[[:space:]]*//p' "$source/debian/tests/control")
[ -n "$tests" ] || { echo "check_installed.sh: no Tests in debian/tests/control" >&2; exit 2; }
failed=""
for test in $tests; do
  mkdir -p "$scratch/tmp/$test"
  if (cd "$source" && SKORVANE_ROOT="$scratch/root" AUTOPKGTEST_TMP="$scratch/tmp/$test" \
      sh "debian/tests/$test"); then
    echo "check_installed.sh: $test: PASS"
  else
    echo "check_installed.sh: $test: FAIL"
    failed="$failed $test"
  fi
done
if [ -n "$failed" ]; then
  echo "check_installed.sh: failed:$failed" >&2
  exit 1
fi
rm -rf "$scratch"

#!/usr/bin/env python3
"""The package is the same from any folder: the repository's committed HEAD,
cloned into two folders of different names and lengths, each built with
packaging/build_package.sh (nocheck: without the build-time tests), gives two
.deb files equal byte for byte.

Usage: reproducible_test.py SOURCE_DIR SCRATCH_DIR
Exit status 77 (skipped) where SOURCE_DIR is no git repository."""

import os
import shutil
import subprocess
import sys
import time


def run(argv, timeout=1200, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout, **kw)


def main(source, scratch):
    if run(["git", "-C", source, "rev-parse", "HEAD"]).returncode != 0:
        print(f"{source} is no git repository: nothing to clone")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    debs = []
    # Without the build-time tests (package_test.py builds with them): what
    # is compared is the .deb, which they do not change.
    env = dict(os.environ, SKORVANE_PACKAGE_JOBS="4", DEB_BUILD_OPTIONS="nocheck")
    env.pop("SKORVANE_MAINTAINER", None)
    for folder in ("first", "a-second-folder/with-a-longer-name"):
        clone = os.path.join(scratch, folder, "skorvane")
        done = run(["git", "clone", "--quiet", "--no-hardlinks", source, clone])
        if done.returncode != 0:
            print(done.stdout.decode(errors="replace"))
            print(f"FAIL: git clone into {clone}")
            return 1
        started = time.monotonic()
        made = run([os.path.join(clone, "packaging/build_package.sh"), clone, os.path.join(clone, "build")], env=env)
        log = made.stdout.decode(errors="replace")
        if made.returncode != 0:
            print(log[-20000:])
            print(f"FAIL: the package from {clone} did not build")
            return 1
        debs.append(log.splitlines()[-1])
        print(f"{debs[-1]}: built in {time.monotonic() - started:.0f} s, {os.path.getsize(debs[-1])} bytes")
    with open(debs[0], "rb") as a, open(debs[1], "rb") as b:
        same = a.read() == b.read()
    if not same:
        print("FAIL: the two packages differ")
        for deb in debs:
            print(run(["dpkg-deb", "-c", deb]).stdout.decode(errors="replace"))
        if shutil.which("diffoscope"):
            print(run(["diffoscope", "--text", "-", debs[0], debs[1]]).stdout.decode(errors="replace")[:20000])
        return 1
    print("the two packages are the same, byte for byte")
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))

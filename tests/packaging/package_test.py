#!/usr/bin/env python3
"""The Debian package, made by CPack from the build tree into a scratch folder:
its control fields, its file list and modes, the program answering from its
Debian place, and, where the tools are installed, desktop-file-validate,
appstreamcli and lintian (no errors) over what it holds.

Usage: package_test.py BUILD_DIR VERSION APPSTREAM_ID"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def run(argv, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120, **kw)


def check_started_program_writes_only_the_data_folder(root, scratch, env):
    """The packaged game, started (as root in CI) on Qt's offscreen platform,
    writes nothing into its own folders: its lock and records go to the data
    folder, which it makes."""
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    env = dict(env, HOME=home, QT_QPA_PLATFORM="offscreen")
    env.pop("XDG_DATA_HOME", None)
    game = subprocess.Popen([os.path.join(root, "usr/games/skorvane"), "--seed", "1"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    data = os.path.join(home, ".local/share/skorvane")
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and not os.path.exists(data + "/SKORVANE.INI.lock"):
        time.sleep(0.05)
    running = game.poll() is None
    game.kill()
    game.wait()
    check(running, "the packaged game ended by itself")
    check(os.path.isdir(data), f"the data folder {data} was not made")
    check(os.path.exists(data + "/SKORVANE.INI.lock"), "no lock beside the records in the data folder")
    for folder in ("usr/games", "usr/share/games/skorvane"):
        stray = [n for n in os.listdir(os.path.join(root, folder)) if n.startswith("SKORVANE")]
        check(not stray, f"the game wrote {stray} into {folder}")


def main(build, version, appstream_id):
    arch = run(["dpkg", "--print-architecture"]).stdout.decode().strip()
    with tempfile.TemporaryDirectory(prefix="skorvane-package-") as scratch:
        made = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                    "-B", scratch])
        log = made.stdout.decode(errors="replace")
        deb = os.path.join(scratch, f"skorvane_{version}_{arch}.deb")
        if made.returncode != 0 or not os.path.isfile(deb):
            print(log)
            print(f"FAIL: cpack made no {deb}")
            return 1

        fields = {}
        for line in run(["dpkg-deb", "-f", deb]).stdout.decode().splitlines():
            if line and not line.startswith(" ") and ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        for key, value in {"Package": "skorvane", "Version": version, "Architecture": arch,
                           "Section": "games", "Priority": "optional"}.items():
            check(fields.get(key) == value, f"control {key}={fields.get(key)!r}, not {value!r}")
        check(bool(fields.get("Maintainer")), "no Maintainer field")
        depends = [d.strip().split(" ")[0] for d in fields.get("Depends", "").split(",")]
        for needed in ("fonts-liberation", "fonts-ipafont-gothic", "qt6-qpa-plugins",
                       "libqt6widgets6", "libqt6multimedia6", "libc6"):
            check(needed in depends, f"Depends lacks {needed}: {fields.get('Depends')!r}")

        listing = {}
        for line in run(["dpkg-deb", "-c", deb]).stdout.decode().splitlines():
            parts = line.split()
            mode, owner, path = parts[0], parts[1], parts[-1]
            check(owner == "root/root", f"{path} is owned by {owner}")
            if not mode.startswith("d"):
                listing[path.lstrip(".")] = mode
        share = "/usr/share"
        expected = {"/usr/games/skorvane": "-rwxr-xr-x",
                    f"{share}/applications/skorvane.desktop": "-rw-r--r--",
                    f"{share}/metainfo/{appstream_id}.metainfo.xml": "-rw-r--r--",
                    f"{share}/man/man6/skorvane.6.gz": "-rw-r--r--",
                    f"{share}/doc/skorvane/copyright": "-rw-r--r--",
                    f"{share}/doc/skorvane/changelog.gz": "-rw-r--r--"}
        for name in ("MeetWall.WAV", "Hit.WAV", "Smash.WAV", "GoalDrop.WAV", "help.html", "help_en.html"):
            expected[f"{share}/games/skorvane/{name}"] = "-rw-r--r--"
        for size in (16, 32, 48, 256):
            expected[f"{share}/icons/hicolor/{size}x{size}/apps/skorvane.png"] = "-rw-r--r--"
        check(listing == expected,
              "file list differs:\n  extra " + repr(sorted(set(listing) - set(expected))) +
              "\n  missing " + repr(sorted(set(expected) - set(listing))) +
              "\n  modes " + repr({k: v for k, v in listing.items() if expected.get(k, v) != v}))

        root = os.path.join(scratch, "root")
        check(run(["dpkg-deb", "-x", deb, root]).returncode == 0, "dpkg-deb -x failed")
        with open(os.path.join(root, "usr/share/man/man6/skorvane.6.gz"), "rb") as f:
            head = f.read(10)
        # gzip -n: no file name flag, no time stamp.
        check(head[:2] == b"\x1f\x8b" and head[3] & 0x08 == 0 and head[4:8] == b"\0\0\0\0",
              "the man page is not compressed with gzip -n")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        answer = run([os.path.join(root, "usr/games/skorvane"), "--version"], env=env)
        check(answer.returncode == 0 and answer.stdout.decode() == f"Skorvane! {version}\n",
              f"the packaged program's --version: {answer.stdout!r}")
        check_started_program_writes_only_the_data_folder(root, scratch, env)
        with open(os.path.join(root, "usr/share/applications/skorvane.desktop"), encoding="utf-8") as f:
            entry = f.read()
        check("\nExec=/usr/games/skorvane\n" in entry, "the desktop entry does not start /usr/games/skorvane")

        tools = [("desktop-file-validate",
                  ["desktop-file-validate", os.path.join(root, "usr/share/applications/skorvane.desktop")]),
                 ("appstreamcli",
                  ["appstreamcli", "validate", "--no-net",
                   os.path.join(root, f"usr/share/metainfo/{appstream_id}.metainfo.xml")]),
                 ("lintian", ["lintian", "--tag-display-limit", "0", deb])]
        for name, argv in tools:
            if shutil.which(name) is None:
                print(f"{name} is not installed: not run (Debian's package installs it)")
                continue
            done = run(argv)
            report = done.stdout.decode(errors="replace")
            print(f"{name}: status {done.returncode}\n{report}")
            errors = [l for l in report.splitlines() if l.startswith("E:")]
            check(done.returncode == 0 and not errors, f"{name} found errors:\n{report}")
    print("package checked" if not FAILURES else f"{len(FAILURES)} failure(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))

#!/usr/bin/env python3
"""`cmake --install` into a fresh prefix: the program's folder with its sounds
and help page, the launcher, the desktop entry and the icons at every size; the entry
validates, and the installed launcher starts the game."""

import configparser
import os
import shutil
import struct
import subprocess

from game import MAIN_CAPTION, SOUNDS, SPLASH_SIZE
from runner import check, log, main
from sandbox import Sandbox

# The help page, and the same page with its English part first.
HELP_PAGES = ("help.html", "help_en.html")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def installed_launcher_starts_game(build_dir):
    with Sandbox("install") as sandbox:
        prefix = os.path.join(sandbox.root, "prefix")
        cmake = os.environ.get("SKORVANE_CMAKE", "cmake")
        done = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        check(done.returncode == 0, "cmake --install failed:\n" + done.stdout.decode(errors="replace"))

        folder = os.path.join(prefix, "lib", "skorvane")
        program = os.path.join(folder, "skorvane")
        check(os.access(program, os.X_OK), f"no program at {program}")
        for name in SOUNDS + HELP_PAGES:
            check(os.path.isfile(os.path.join(folder, name)), f"{name} is not beside the installed program")
        check(sorted(os.listdir(folder)) == sorted(("skorvane",) + SOUNDS + HELP_PAGES),
              f"unexpected files in the program's folder: {sorted(os.listdir(folder))}")

        launcher = os.path.join(prefix, "bin", "skorvane")
        check(os.access(launcher, os.X_OK), f"no executable launcher at {launcher}")
        with open(launcher) as f:
            script = f.read()
        check(script.startswith("#!/bin/sh\n"), "the launcher is not a shell script")
        check(f"exec '{program}'" in script, f"the launcher does not exec {program}:\n{script}")
        # The launcher hands its arguments on to the program.
        answer = subprocess.run([launcher, "--version"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=20)
        version = MAIN_CAPTION.split("Ver.", 1)[1]
        check(answer.returncode == 0 and answer.stdout.decode(errors="replace") == f"Skorvane! {version}\n",
              f"launcher --version gave {answer.returncode}: {answer.stdout!r}")

        entry_path = os.path.join(prefix, "share", "applications", "skorvane.desktop")
        entry = configparser.ConfigParser(interpolation=None, strict=True)
        entry.optionxform = str
        check(entry.read(entry_path, encoding="utf-8"), f"no desktop entry at {entry_path}")
        fields = entry["Desktop Entry"]
        expected = {"Type": "Application", "Name": "Skorvane!", "Exec": launcher + " %f",
                    "Icon": "skorvane", "Terminal": "false", "Categories": "Game;ArcadeGame;",
                    "MimeType": "application/x-skorvane-replay;"}
        for key, value in expected.items():
            check(fields.get(key) == value, f"desktop entry {key}={fields.get(key)!r}, not {value!r}")
        validator = shutil.which("desktop-file-validate")
        check(validator is not None, "desktop-file-validate is missing: install Debian's desktop-file-utils")
        valid = subprocess.run([validator, entry_path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=20)
        report = valid.stdout.decode(errors="replace").strip()
        check(valid.returncode == 0 and not report, f"desktop-file-validate: {report}")

        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps", "skorvane.png")
            check(os.path.isfile(icon), f"no icon at {icon}")
            check(png_size(icon) == (size, size), f"the icon is {png_size(icon)}, not {size} x {size}")
        check(os.path.isfile(os.path.join(prefix, "share", "icons", "hicolor", "scalable", "apps", "skorvane.svg")),
              "no scalable icon")
        check(os.path.isfile(os.path.join(prefix, "share", "mime", "packages", "skorvane.xml")),
              "no MIME type for the replays")
        log("layout and desktop entry are right")

        # The launcher, started from elsewhere, runs the installed program.
        game = sandbox.spawn([launcher])
        sandbox.wait_window("the installed game's splash", 15, pid=game.pid, size=SPLASH_SIZE)
        check(os.path.realpath(f"/proc/{game.pid}/exe") == os.path.realpath(program),
              "the launcher did not exec the installed program")
        window = sandbox.wait_window("the installed game's main window", 15, pid=game.pid, name=MAIN_CAPTION)
        log(f"installed game shows {MAIN_CAPTION!r} (window {window})")


CASES = {"install_lays_out_program_folder_and_launcher_starts_game": installed_launcher_starts_game}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

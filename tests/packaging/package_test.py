#!/usr/bin/env python3
"""The Debian package as `./dev package` makes it: packaging/build_package.sh
runs dpkg-buildpackage on a copy of the source tree, with another maintainer
named through SKORVANE_MAINTAINER, the core and widget tests running in the
build. Checked: the tests ran in the build (and the dev-only ones did not),
the source package (.dsc, native format, the tarball beside it, the debug
symbols apart), each .changes naming exactly the files beside it, the control
fields, the file list and modes with every icon size and the example replay,
the version agreeing with debian/changelog, the hardening of the program, the
program answering and running from its Debian place, the autopkgtests run on
the unpacked .deb (packaging/check_installed.sh), and the validators: lintian
--pedantic over the .changes with no error, no warning and no hardening tag,
desktop-file-validate and appstreamcli.

Usage: package_test.py SOURCE_DIR SCRATCH_DIR APPSTREAM_ID"""

import email.utils
import gzip
import os
import shutil
import struct
import stat
import subprocess
import sys
import time

FAILURES = []
MAINTAINER = "Test Packager <packager@example.net>"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def run(argv, timeout=120, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout, **kw)


def text(done):
    return done.stdout.decode(errors="replace")


def fields_of(lines):
    fields = {}
    for line in lines:
        if line and not line.startswith(" ") and ":" in line:
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    return fields


def start_packaged_game_until(root, env, ready):
    """Starts the packaged game, waits until `ready()` holds, kills it (as a
    crash would end it); whether it was still running then."""
    game = subprocess.Popen([os.path.join(root, "usr/games/skorvane"), "--seed", "1"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and not ready():
        time.sleep(0.05)
    running = game.poll() is None
    game.kill()
    game.wait()
    return running


def socket_of(path):
    """(mode, inode) of the socket at `path`, or None while there is none."""
    try:
        info = os.lstat(path)
    except FileNotFoundError:
        return None
    return (info.st_mode, info.st_ino) if stat.S_ISSOCK(info.st_mode) else None


def check_started_program_writes_only_the_data_folder(root, scratch, env):
    """The packaged game, started (as root in CI) on Qt's offscreen platform,
    writes nothing into its own folders: its lock, socket and records go to the
    data folder, which it makes. With XDG_CONFIG_HOME unset its settings go to
    ~/.config/skorvane/skorvane.conf, taken over from the records file's [VIEW]
    the first time, which stays as it was."""
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    env = dict(env, HOME=home, QT_QPA_PLATFORM="offscreen")
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)
    data = os.path.join(home, ".local/share/skorvane")
    socket = data + "/SKORVANE.INI.socket"
    check(start_packaged_game_until(root, env, lambda: socket_of(socket)),
          "the packaged game ended by itself")
    check(os.path.isdir(data), f"the data folder {data} was not made")
    check(os.path.exists(data + "/SKORVANE.INI.lock"), "no lock beside the records in the data folder")
    check(sorted(os.listdir(os.path.dirname(data))) == ["skorvane"],
          f"the game wrote beside its data folder: {sorted(os.listdir(os.path.dirname(data)))}")
    first_socket = socket_of(socket)
    check(first_socket is not None and stat.S_IMODE(first_socket[0]) == 0o600,
          f"no private socket beside the lock: {first_socket}")
    check(not os.path.exists(os.path.join(home, ".config/skorvane")),
          "the game made a settings folder with nothing to put in it")

    records = b"[RECORDS]\nLEVEL0=7-2  1:00 Ann\n[VIEW]\nZOOM=2\nSOUND=0\n"
    with open(data + "/SKORVANE.INI", "wb") as f:
        f.write(records)
    settings = os.path.join(home, ".config/skorvane/skorvane.conf")
    # The killed copy's socket is still there; the next start replaces it.
    check(start_packaged_game_until(
              root, env, lambda: os.path.exists(settings) and socket_of(socket) not in (None, first_socket)),
          "the packaged game ended by itself")
    check(socket_of(socket) not in (None, first_socket), "the socket a killed copy left was not replaced")
    check(os.path.isfile(settings), f"the settings were not taken over into {settings}")
    with open(settings, "rb") as f:
        taken = f.read()
    check(taken == b"[VIEW]\nZOOM=2\nSOUND=0\n", f"the settings taken over read {taken!r}")
    with open(data + "/SKORVANE.INI", "rb") as f:
        check(f.read() == records, "the records file changed when its settings were taken over")
    for folder in ("usr/games", "usr/share/games/skorvane"):
        stray = [n for n in os.listdir(os.path.join(root, folder)) if n.startswith("SKORVANE")]
        check(not stray, f"the game wrote {stray} into {folder}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def check_hardening(program):
    """PIE, stack protector, fortified functions, RELRO and BIND_NOW, as
    devscripts' hardening-check reads them."""
    report = text(run(["hardening-check", program]))
    print(report)
    for feature in ("Position Independent Executable", "Stack protected", "Fortify Source functions",
                    "Read-only relocations", "Immediate binding"):
        line = next((l for l in report.splitlines() if l.strip().startswith(feature + ":")), "")
        check(line.split(":", 1)[-1].strip().startswith("yes"), f"hardening: {line.strip() or feature + ' not reported'}")


def changes_files(changes):
    """The file names a .changes lists in its Files field."""
    with open(changes, encoding="utf-8") as f:
        lines = f.read().splitlines()
    names, inside = [], False
    for line in lines:
        if line.startswith("Files:"):
            inside = True
        elif inside and line.startswith(" "):
            names.append(line.split()[-1])
        elif inside:
            break
    return sorted(names)


def check_changes_name_what_is_beside(folder, changes):
    beside = sorted(n for n in os.listdir(folder)
                    if os.path.isfile(os.path.join(folder, n)) and n != os.path.basename(changes))
    listed = changes_files(changes)
    check(listed == beside, f"{changes} lists {listed}, while beside it are {beside}")


def check_validators(out, changes, root, appstream_id):
    # Over the .changes: lintian reads each file it lists (the source package,
    # the .buildinfo, the .deb), and fails on one listed and missing.
    lintian = run(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0", changes], timeout=300)
    report = text(lintian)
    print(f"lintian --pedantic {os.path.basename(changes)}: status {lintian.returncode}\n{report}")
    tags = [l for l in report.splitlines() if l[:2] in ("E:", "W:", "I:", "P:", "X:", "O:")]
    bad = [l for l in tags if l.startswith(("E:", "W:")) or "hardening" in l]
    check(lintian.returncode == 0 and not bad, "lintian: " + "; ".join(bad or [report.strip()]))
    for name, argv in (("desktop-file-validate",
                        ["desktop-file-validate", os.path.join(root, "usr/share/applications/skorvane.desktop")]),
                       ("appstreamcli",
                        ["appstreamcli", "validate", "--no-net", "--pedantic",
                         os.path.join(root, f"usr/share/metainfo/{appstream_id}.metainfo.xml")])):
        done = run(argv)
        print(f"{name}: status {done.returncode}\n{text(done)}")
        check(done.returncode == 0, f"{name} failed:\n{text(done)}")


def main(source, scratch, appstream_id):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    arch = text(run(["dpkg", "--print-architecture"])).strip()
    version = text(run(["dpkg-parsechangelog", "-l", os.path.join(source, "debian/changelog"), "-S", "Version"])).strip()
    date = email.utils.parsedate_to_datetime(text(run(
        ["dpkg-parsechangelog", "-l", os.path.join(source, "debian/changelog"), "-S", "Date"])).strip()).date()
    out = os.path.join(scratch, "out")
    # A maintainer that is not "Name <address>" is refused before anything is built.
    for wrong in ("nobody", "Two  Spaces <a@b.c>", "Line\nBreak <a@b.c>"):
        refused = run([os.path.join(source, "packaging/build_package.sh"), source, out],
                      env=dict(os.environ, SKORVANE_MAINTAINER=wrong))
        check(refused.returncode == 2 and not os.path.exists(out),
              f"SKORVANE_MAINTAINER={wrong!r}: status {refused.returncode}, {text(refused)[-500:]}")
    env = dict(os.environ, SKORVANE_MAINTAINER=MAINTAINER, SKORVANE_PACKAGE_JOBS="4")
    for name in ("DEB_BUILD_OPTIONS", "DEB_BUILD_PROFILES"):
        env.pop(name, None)  # this build runs the tests
    started = time.monotonic()
    made = run([os.path.join(source, "packaging/build_package.sh"), source, out], timeout=1200, env=env)
    log = text(made)
    deb = os.path.join(out, f"skorvane_{version}_{arch}.deb")
    print(f"package built in {time.monotonic() - started:.0f} s")
    if made.returncode != 0 or log.splitlines()[-1:] != [deb]:
        print(log[-20000:])
        print(f"FAIL: build_package.sh gave status {made.returncode}, last line not {deb}")
        return 1
    check(not os.path.exists(os.path.join(out, "package-source")), "the scratch copy of the tree was left")
    # The core and widget tests ran in the build, all passing, and none of
    # the dev-only ones (the layout check needs clang-format).
    check("100% tests passed, 0 tests failed out of " in log, "the build ran no tests, or not all passed")
    check("code_layout_follows_clang_format" not in log, "the build ran the dev-only layout check")
    for name in ("changelog_gives_the_version_and_its_date",  # core
                 "program_without_a_display_names_it_and_ends_with_status_1"):  # ui
        check(f" {name} " in log, f"the build did not run {name}")

    # The results: one .deb, the game's, beside the source package.
    dsc = os.path.join(out, f"skorvane_{version}.dsc")
    results = sorted(os.listdir(out))
    expected = sorted([f"skorvane_{version}.dsc", f"skorvane_{version}.tar.xz", f"skorvane_{version}_{arch}.deb",
                       f"skorvane_{version}_{arch}.buildinfo", f"skorvane_{version}_{arch}.changes", "debug"])
    check(results == expected, f"results {results}, not {expected}")
    debug = os.path.join(out, "debug")
    debug_changes = os.path.join(debug, f"skorvane-dbgsym_{version}_{arch}.changes")
    check(sorted(os.listdir(debug)) == [debug_changes.rsplit("/", 1)[1], f"skorvane-dbgsym_{version}_{arch}.deb"],
          f"debug/ holds {os.listdir(debug)}")
    changes = os.path.join(out, f"skorvane_{version}_{arch}.changes")
    check_changes_name_what_is_beside(out, changes)
    check_changes_name_what_is_beside(debug, debug_changes)
    # The source tarball holds what git tracks and is in the work tree: no
    # untracked file, none deleted from the tree (and, as dpkg-source leaves
    # them out of every source package, no .gitignore and the like).
    tracked = run(["git", "-C", source, "ls-files", "-z", "--cached"]) if shutil.which("git") else None
    if tracked is not None and tracked.returncode == 0:
        want = sorted(n for n in tracked.stdout.decode().split("\0")
                      if n and os.path.lexists(os.path.join(source, n))
                      and not os.path.basename(n).startswith(".git"))
        packed = sorted(n.split("/", 1)[1] for n in
                        text(run(["tar", "-tJf", os.path.join(out, f"skorvane_{version}.tar.xz")])).splitlines()
                        if "/" in n and not n.endswith("/"))
        check(packed == want, "the source tarball is not the tracked files: extra " +
              repr(sorted(set(packed) - set(want))[:10]) + ", missing " + repr(sorted(set(want) - set(packed))[:10]))
    with open(dsc, encoding="utf-8") as f:
        source_fields = fields_of(f.read().splitlines())
    for key, value in {"Format": "3.0 (native)", "Source": "skorvane", "Version": version,
                       "Maintainer": MAINTAINER}.items():
        check(source_fields.get(key) == value, f".dsc {key}={source_fields.get(key)!r}, not {value!r}")

    fields = fields_of(text(run(["dpkg-deb", "-f", deb])).splitlines())
    for key, value in {"Package": "skorvane", "Version": version, "Architecture": arch, "Section": "games",
                       "Priority": "optional", "Maintainer": MAINTAINER,
                       "Recommends": "qt6-wayland, xdg-utils"}.items():
        check(fields.get(key) == value, f"control {key}={fields.get(key)!r}, not {value!r}")
    depends = [d.strip().split(" ")[0] for d in fields.get("Depends", "").split(",")]
    for needed in ("fonts-liberation", "fonts-ipafont-gothic", "qt6-qpa-plugins",
                   "libqt6widgets6", "libqt6multimedia6", "libxcb1", "libc6"):
        check(needed in depends, f"Depends lacks {needed}: {fields.get('Depends')!r}")

    listing = {}
    for line in text(run(["dpkg-deb", "-c", deb])).splitlines():
        parts = line.split()
        mode, owner, path = parts[0], parts[1], parts[-1]
        check(owner == "root/root", f"{path} is owned by {owner}")
        if not mode.startswith("d"):
            listing[path.lstrip(".")] = mode
    share = "/usr/share"
    files = {"/usr/games/skorvane": "-rwxr-xr-x",
             f"{share}/applications/skorvane.desktop": "-rw-r--r--",
             f"{share}/mime/packages/skorvane.xml": "-rw-r--r--",
             f"{share}/metainfo/{appstream_id}.metainfo.xml": "-rw-r--r--",
             f"{share}/man/man6/skorvane.6.gz": "-rw-r--r--",
             f"{share}/doc/skorvane/copyright": "-rw-r--r--",
             f"{share}/doc/skorvane/changelog.gz": "-rw-r--r--",
             f"{share}/doc/skorvane/examples/cut_by_start.replay": "-rw-r--r--",
             f"{share}/icons/hicolor/scalable/apps/skorvane.svg": "-rw-r--r--",
             f"{share}/lintian/overrides/skorvane": "-rw-r--r--"}
    for name in ("MeetWall.WAV", "Hit.WAV", "Smash.WAV", "GoalDrop.WAV", "help.html", "help_en.html"):
        files[f"{share}/games/skorvane/{name}"] = "-rw-r--r--"
    for size in ICON_SIZES:
        files[f"{share}/icons/hicolor/{size}x{size}/apps/skorvane.png"] = "-rw-r--r--"
    check(listing == files,
          "file list differs:\n  extra " + repr(sorted(set(listing) - set(files))) +
          "\n  missing " + repr(sorted(set(files) - set(listing))) +
          "\n  modes " + repr({k: v for k, v in listing.items() if files.get(k, v) != v}))

    root = os.path.join(scratch, "root")
    check(run(["dpkg-deb", "-x", deb, root]).returncode == 0, "dpkg-deb -x failed")
    for size in ICON_SIZES:
        icon = os.path.join(root, f"usr/share/icons/hicolor/{size}x{size}/apps/skorvane.png")
        check(png_size(icon) == (size, size), f"the {size} px icon is {png_size(icon)}")
    with open(os.path.join(root, "usr/share/icons/hicolor/scalable/apps/skorvane.svg"), encoding="utf-8") as f:
        check("<svg " in f.read(), "the scalable icon is no SVG")
    with gzip.open(os.path.join(root, "usr/share/doc/skorvane/changelog.gz"), "rt", encoding="utf-8") as f:
        changelog = f.read()
    check(changelog.startswith(f"skorvane ({version}) ") and f" -- {MAINTAINER}  " in changelog,
          f"the changelog does not name version {version} and {MAINTAINER}:\n{changelog}")
    with open(os.path.join(root, "usr/share/doc/skorvane/copyright"), encoding="utf-8") as f:
        copyright = f.read()
    check(copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
          and "\nLicense: Expat\n" in copyright, "the copyright file is not machine-readable Expat (MIT)")
    with open(os.path.join(root, f"usr/share/metainfo/{appstream_id}.metainfo.xml"), encoding="utf-8") as f:
        metainfo = f.read()
    check("<project_license>MIT</project_license>" in metainfo and "<developer_name>" in metainfo,
          "the metainfo names no project_license MIT or no developer_name")
    check("http" not in metainfo, "the metainfo names a web address")
    check(f'<release version="{version}" date="{date.isoformat()}"/>' in metainfo,
          f"the metainfo's release is not the changelog's {version} of {date}")
    with gzip.open(os.path.join(root, "usr/share/man/man6/skorvane.6.gz"), "rt", encoding="utf-8") as f:
        manual = f.read()
    check(manual.splitlines()[0] == f'.TH SKORVANE 6 "{date.isoformat()}" "Skorvane! {version}" "Games"',
          f"the man page's title line is not the changelog's version and date: {manual.splitlines()[0]}")
    files_section = manual[manual.find(".SH FILES"):manual.find(".SH EXIT STATUS")]
    for written in ("SKORVANE.INI", "SKORVANE.INI.lock", "SKORVANE.INI.socket", "skorvane\\-save\\-",
                    "skorvane\\-keep\\-", "skorvane.conf", "replays/", "last.replay", "level", ".replay"):
        check(written in files_section, f"the man page's FILES does not name {written}")
    with open(os.path.join(root, "usr/share/applications/skorvane.desktop"), encoding="utf-8") as f:
        entry = f.read()
    check("\nExec=/usr/games/skorvane %f\n" in entry,
          "the desktop entry does not start /usr/games/skorvane with the file opened")
    check("\nMimeType=application/x-skorvane-replay;\n" in entry, "the desktop entry names no replay type")
    with open(os.path.join(root, "usr/share/mime/packages/skorvane.xml"), encoding="utf-8") as f:
        mime = f.read()
    check('type="application/x-skorvane-replay"' in mime and '<glob pattern="*.replay"/>' in mime
          and 'value="skorvane-replay "' in mime, "the MIME type lacks its name, glob or magic")

    program = os.path.join(root, "usr/games/skorvane")
    check_hardening(program)
    no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    answer = run([program, "--version"], env=no_display)
    check(answer.returncode == 0 and text(answer) == f"Skorvane! {version}\n",
          f"the packaged program's --version: {answer.stdout!r}, not the changelog's {version}")
    check_started_program_writes_only_the_data_folder(root, scratch, no_display)
    # The autopkgtests (debian/tests) on the unpacked package, as ./dev
    # package runs them.
    installed = run(["sh", os.path.join(source, "packaging/check_installed.sh"), source, deb,
                     os.path.join(scratch, "installed")], timeout=300)
    print(text(installed))
    check(installed.returncode == 0, "the autopkgtests failed on the unpacked package")
    check_validators(out, changes, root, appstream_id)
    print("package checked" if not FAILURES else f"{len(FAILURES)} failure(s)")
    if not FAILURES:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))

#!/usr/bin/env python3
"""Where the records are not this user's to write: root started with another
user's HOME (su without -, sudo -E), whose data folder holds links that user
planted into a root-only folder, says it keeps no records, plays, and leaves
the root-only folder and the other user's folder exactly as they were -- no
record, replay or lock file written through the links."""

import os
import shutil

import xinput
from game import MAIN_CAPTION, SOUNDS, SPLASH_SIZE, countdown_digit_shown, program_folder, rink_origin
from runner import Skip, check, log, main
from sandbox import Sandbox

MESSAGE_BOX_TITLE = "Skorvane!"
NOBODY = 65534


def listing(folder):
    """Every file under `folder` with its bytes (a link: its target)."""
    seen = {}
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            if os.path.islink(path):
                seen[path] = "link to " + os.readlink(path)
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    seen[path] = f.read()
            else:
                seen[path] = "folder"
    return seen


def root_with_another_users_home_writes_nothing_of_theirs(build_dir):
    if os.geteuid() != 0:
        raise Skip("needs root, to start the game as root in another user's data folder")
    with Sandbox("planted-links") as sandbox:
        program = program_folder(sandbox, build_dir)
        # A system install's layout: the records go to the data folder.
        shared = os.path.join(sandbox.root, "share", "games", "skorvane")
        os.makedirs(shared)
        for name in SOUNDS + ("help.html",):
            shutil.copy2(os.path.join(os.path.dirname(program), name), shared)

        vault = os.path.join(sandbox.root, "vault")
        os.makedirs(vault, mode=0o700)
        for name, text in (("records.ini", b"root:records\n"), ("replay", b"root:replay\n")):
            with open(os.path.join(vault, name), "wb") as f:
                f.write(text)
            os.chmod(os.path.join(vault, name), 0o600)

        eve = os.path.join(sandbox.root, "eve")
        data = os.path.join(eve, ".local", "share", "skorvane")
        os.makedirs(os.path.join(data, "replays"))
        os.symlink(os.path.join(vault, "records.ini"), os.path.join(data, "SKORVANE.INI"))
        os.symlink(os.path.join(vault, "replay"), os.path.join(data, "replays", "last.replay"))
        for top, folders, files in os.walk(eve):
            for name in [top] + [os.path.join(top, n) for n in folders + files]:
                os.lchown(name, NOBODY, NOBODY)
        before = {**listing(vault), **listing(eve)}

        env = sandbox.env()
        env["HOME"] = eve
        env["XDG_DATA_HOME"] = os.path.join(eve, ".local", "share")
        game = sandbox.spawn([program, "--seed", "7"], env=env)
        box = sandbox.wait_window("the box that says no records are kept", 15, pid=game.pid,
                                  name=MESSAGE_BOX_TITLE)
        log(f"the game says so in {sandbox.window_name(box)!r}")
        xinput.key(sandbox, box, "Return")
        splash = sandbox.wait_window("the splash window", 15, pid=game.pid, size=SPLASH_SIZE)
        xinput.click(sandbox, splash, SPLASH_SIZE[0] // 2, SPLASH_SIZE[1] // 2)

        def main_window():
            for window in sandbox.visible_windows(game.pid):
                name = sandbox.window_name(window)
                if name.startswith(MAIN_CAPTION) and name != MAIN_CAPTION:
                    return window
            return None
        window = sandbox.wait_for("the main window, its caption saying no records are kept",
                                  main_window, 10)
        rink = rink_origin(sandbox, window)
        # A match begun and cut short by Start is one a run that keeps
        # records keeps as the last replay.
        xinput.key(sandbox, window, "F2")
        sandbox.wait_for("the countdown", lambda: countdown_digit_shown(sandbox, window, rink), 10)
        xinput.key(sandbox, window, "F2")
        xinput.request_close(sandbox, window)
        sandbox.wait_for("the game to end", lambda: game.poll() is not None, 5)
        after = {**listing(vault), **listing(eve)}
        check(after == before,
              f"files changed: {sorted(set(after.items()) ^ set(before.items()), key=str)}")


CASES = {
    "root_with_another_users_home_writes_nothing_of_theirs":
        root_with_another_users_home_writes_nothing_of_theirs,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

#!/usr/bin/env python3
"""Replay files opened from outside the game: named on the command line,
handed by a second copy to the running one over its socket, and opened by the
desktop (xdg-open) through the MIME type and the desktop entry the install
lays out.

A good replay plays in the window, its REPLAY notice at the top of the rink.
Every hostile path -- nothing there, a folder, a FIFO, a loop of links, a
file too large, a file that is no replay, one of a newer format, a damaged
one -- is said in a box in words, and the game goes on: it never hangs on a
FIFO nor ends. Over a match the running copy takes no file: the second copy
says so in its own box and ends with status 1, the match going on."""

import os
import shutil
import subprocess

import xinput
from game import (IDLE_MESSAGE_AREA, MAIN_CAPTION, SPLASH_SIZE, game_argv, magenta_in,
                  other_windows, program_folder, rink_origin)
from runner import check, log, main
from sandbox import Sandbox

HERE = os.path.dirname(os.path.abspath(__file__))
# A real match of 56 s with goals: it outlasts every look below.
GOOD_REPLAY = os.path.join(HERE, "..", "replay", "loaded", "loaded_goals.replay")
NOTICE_AREA = (0, 4, 241, 29)  # "REPLAY" at the top of the rink, in rink pixels
ENGLISH = "en_US.UTF-8"  # the boxes' words are read back in English


def notice_shown(sandbox, window, rink):
    return magenta_in(sandbox, window, rink, NOTICE_AREA) > 60


def english_env(sandbox):
    env = sandbox.env()
    env["LANG"] = ENGLISH
    return env


def hostile_files(folder):
    """(name, path, words the box says) for each hostile kind of path."""
    os.makedirs(folder)
    cases = []

    def add(name, words):
        path = os.path.join(folder, name)
        cases.append((name, path, words))
        return path

    add("missing.replay", "There is no file")
    os.mkdir(add("folder.replay", "is a folder"))
    os.mkfifo(add("fifo.replay", "is not an ordinary file"))
    loop = add("loop.replay", "lead round in a loop")
    os.symlink(loop + ".other", loop)
    os.symlink(loop, loop + ".other")
    with open(add("huge.replay", "is too large to be a replay"), "wb") as f:
        f.truncate(300 * 1024 * 1024)  # sparse: nothing is written
    with open(add("letter.replay", "is not a Skorvane! replay"), "w") as f:
        f.write("Dear friend,\n")
    with open(GOOD_REPLAY) as f:
        lines = f.read().splitlines(keepends=True)
    with open(add("newer.replay", "was recorded by a newer version"), "w") as f:
        f.write("skorvane-replay 99\n" + "".join(lines[1:]))
    with open(add("cut.replay", "is damaged or cut short"), "w") as f:
        f.write("".join(lines[:30]))
    return cases


def log_text(sandbox, log_name="program"):
    with open(os.path.join(sandbox.root, f"{log_name}.log"), encoding="utf-8", errors="replace") as f:
        return f.read()


def start(sandbox, program, extra=(), env=None, splash_pid=True):
    """Starts the game with `extra`, clicks the splash away and returns
    (process, main window, rink origin)."""
    game = sandbox.spawn(game_argv(program) + list(extra), env=env or english_env(sandbox))
    splash = sandbox.wait_window("the splash window", 15, pid=game.pid if splash_pid else None,
                                 size=SPLASH_SIZE)
    xinput.click(sandbox, splash, SPLASH_SIZE[0] // 2, SPLASH_SIZE[1] // 2)
    window = sandbox.wait_window("the main window", 10, pid=game.pid if splash_pid else None,
                                 name=MAIN_CAPTION)
    return game, window, rink_origin(sandbox, window)


def watch_and_stop(sandbox, window, rink):
    sandbox.wait_for("the REPLAY notice", lambda: notice_shown(sandbox, window, rink), 15)
    xinput.key(sandbox, window, "Escape")
    sandbox.wait_for("the notice to go", lambda: not notice_shown(sandbox, window, rink), 10)
    sandbox.wait_for("the idle rink",
                     lambda: magenta_in(sandbox, window, rink, IDLE_MESSAGE_AREA) > 100, 10)


def answer_the_box(sandbox, game, window, words, log_name="program", said_before=0):
    """Waits for the box over `window`, checks that the game said `words` once
    more than `said_before` times, and closes the box."""
    boxes = sandbox.wait_for("the box", lambda: other_windows(sandbox, game, window), 10)
    said = log_text(sandbox, log_name).count(words)
    check(said > said_before, f"the game did not say {words!r}:\n{log_text(sandbox, log_name)}")
    xinput.key(sandbox, boxes[-1], "Return")
    sandbox.wait_for("the box to close", lambda: not other_windows(sandbox, game, window), 5)
    return said


def a_replay_named_on_the_command_line_plays_and_a_hostile_one_is_said(build_dir):
    with Sandbox("open-command-line", deadline_s=100) as sandbox:
        program = program_folder(sandbox, build_dir)
        # A relative path, from the folder the game starts in (the home).
        replay = os.path.join(sandbox.home, "match.replay")
        shutil.copy(GOOD_REPLAY, replay)
        game, window, rink = start(sandbox, program, extra=["match.replay"])
        watch_and_stop(sandbox, window, rink)
        check(f"watching the replay {replay}\n" in log_text(sandbox),
              f"the game did not say it watched {replay}:\n{log_text(sandbox)}")
        sandbox.stop(game)
        check(not os.path.exists(os.path.join(sandbox.root, "game", "SKORVANE.INI")),
              "watching wrote the records file")
        hostile = hostile_files(os.path.join(sandbox.root, "hostile"))
        for name, path, words in hostile:
            if name not in ("fifo.replay", "loop.replay", "folder.replay", "huge.replay"):
                continue  # the rest go through the second copy's door below
            game, window, rink = start(sandbox, program, extra=[path])
            answer_the_box(sandbox, game, window, words)
            check(game.poll() is None, f"the game ended after {name}")
            log(f"{name}: said {words!r}")
            sandbox.stop(game)


def a_second_copy_hands_its_replay_to_the_running_copy(build_dir):
    with Sandbox("open-hand-over", deadline_s=110) as sandbox:
        program = program_folder(sandbox, build_dir)
        game, window, rink = start(sandbox, program)
        sandbox.wait_for("the idle rink",
                         lambda: magenta_in(sandbox, window, rink, IDLE_MESSAGE_AREA) > 100, 10)

        def second_copy(path, name):
            copy = sandbox.spawn(game_argv(program) + [path], env=english_env(sandbox), log_name=name)
            return copy

        copy = second_copy(GOOD_REPLAY, "second")
        sandbox.wait_for("the second copy to end", lambda: copy.poll() is not None, 15)
        check(copy.returncode == 0, f"the second copy ended with {copy.returncode}:\n{log_text(sandbox, 'second')}")
        check("was handed to the copy running" in log_text(sandbox, "second"),
              f"the second copy did not say it handed the file over:\n{log_text(sandbox, 'second')}")
        watch_and_stop(sandbox, window, rink)

        # Every hostile path handed over is said in the running copy's box.
        for index, (name, path, words) in enumerate(hostile_files(os.path.join(sandbox.root, "hostile"))):
            before = log_text(sandbox).count(words)
            copy = second_copy(path, f"hostile{index}")
            sandbox.wait_for("the second copy to end", lambda: copy.poll() is not None, 15)
            check(copy.returncode == 0, f"{name}: the second copy ended with {copy.returncode}")
            answer_the_box(sandbox, game, window, words, said_before=before)
            log(f"{name}: the running copy said {words!r}")
        check(game.poll() is None, "the running copy ended")

        # Over a match the running copy takes no file; the second copy says so.
        xinput.move(sandbox, window, rink[0] + 120, rink[1] + 330)
        xinput.key(sandbox, window, "F2")
        sandbox.wait_for("the match to start",
                         lambda: magenta_in(sandbox, window, rink, IDLE_MESSAGE_AREA) < 20, 10)
        copy = second_copy(GOOD_REPLAY, "busy")
        box = sandbox.wait_window("the second copy's box", 15, pid=copy.pid)
        check("does not open the replay" in log_text(sandbox, "busy"),
              f"the second copy did not say why:\n{log_text(sandbox, 'busy')}")
        xinput.key(sandbox, box, "Return")
        sandbox.wait_for("the second copy to end", lambda: copy.poll() is not None, 5)
        check(copy.returncode == 1, f"the busy second copy ended with {copy.returncode}")
        check(not notice_shown(sandbox, window, rink), "the replay opened over the match")
        check(game.poll() is None, "the running copy ended")


def xdg_open_starts_the_game_watching_a_replay(build_dir):
    for tool in ("update-mime-database", "update-desktop-database", "xdg-mime", "xdg-open"):
        check(shutil.which(tool) is not None,
              f"{tool} is missing: install Debian's shared-mime-info, desktop-file-utils and xdg-utils")
    with Sandbox("open-xdg", deadline_s=100) as sandbox:
        env = english_env(sandbox)
        data = env["XDG_DATA_HOME"]
        prefix = os.path.dirname(data)  # ~/.local: its share/ is XDG_DATA_HOME
        cmake = os.environ.get("SKORVANE_CMAKE", "cmake")
        done = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        check(done.returncode == 0, "cmake --install failed:\n" + done.stdout.decode(errors="replace"))
        for argv in (["update-mime-database", os.path.join(data, "mime")],
                     ["update-desktop-database", os.path.join(data, "applications")]):
            ran = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
            check(ran.returncode == 0, f"{argv[0]} failed: {ran.stdout!r}")
        # Known by its name, and by its first line where the name says nothing.
        replay = os.path.join(sandbox.root, "shared match.replay")
        unnamed = os.path.join(sandbox.root, "from a friend")
        shutil.copy(GOOD_REPLAY, replay)
        shutil.copy(GOOD_REPLAY, unnamed)
        for path in (replay, unnamed):
            kind = subprocess.run(["xdg-mime", "query", "filetype", path], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
            found = kind.stdout.decode(errors="replace").strip()
            check(found == "application/x-skorvane-replay", f"xdg-mime calls {path} {found!r}")
        default = subprocess.run(["xdg-mime", "query", "default", "application/x-skorvane-replay"],
                                 env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        check(default.stdout.decode().strip() == "skorvane.desktop",
              f"the replays open with {default.stdout!r}, not skorvane.desktop")

        opener = sandbox.spawn(["xdg-open", replay], env=env)
        splash = sandbox.wait_window("the opened game's splash", 15, size=SPLASH_SIZE)
        xinput.click(sandbox, splash, SPLASH_SIZE[0] // 2, SPLASH_SIZE[1] // 2)
        window = sandbox.wait_window("the opened game's main window", 10, name=MAIN_CAPTION)
        rink = rink_origin(sandbox, window)
        sandbox.wait_for("the REPLAY notice", lambda: notice_shown(sandbox, window, rink), 15)
        check(f"watching the replay {replay}" in log_text(sandbox),
              f"the game did not say it watched {replay}:\n{log_text(sandbox)}")
        check(opener.poll() is None or opener.returncode == 0, "xdg-open failed")
        log("xdg-open started the installed game watching the replay")


CASES = {
    "a_replay_named_on_the_command_line_plays_and_a_hostile_one_is_said":
        a_replay_named_on_the_command_line_plays_and_a_hostile_one_is_said,
    "a_second_copy_hands_its_replay_to_the_running_copy": a_second_copy_hands_its_replay_to_the_running_copy,
    "xdg_open_starts_the_game_watching_a_replay": xdg_open_starts_the_game_watching_a_replay,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

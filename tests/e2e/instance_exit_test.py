#!/usr/bin/env python3
"""One copy at a time, and leaving: a second copy brings the first one's window
forward, shows its message, says so on standard error and ends after OK with
status 1 while the first plays on, also when it was started with another
runtime folder or a leftover lock file lies beside the records; under a window
manager the first copy's window, minimised behind another program's, comes
back and is the active one. Exit from the Game menu and a close request to the
main window end the program at once."""

import os
import shutil
import subprocess
import time

import xinput
from game import MAIN_CAPTION, countdown_digit_shown, program_folder, start_game
from runner import Skip, check, log, main
from sandbox import Sandbox

MESSAGE_BOX_TITLE = "Skorvane!"


SECOND_COPY_LINE = "skorvane: このプログラムは複数起動することは出来ません。"


def second_copy_said(sandbox, log_name):
    """What a second copy wrote on standard error, its lines."""
    with open(os.path.join(sandbox.root, f"{log_name}.log"), "rb") as out:
        return out.read().decode(errors="replace").splitlines()


def check_second_copy_refused(sandbox, program, first, window, rink, env=None,
                              brought_forward=True):
    """Starts a second copy of `program` (with `env`, else the sandbox's) while
    `first` shows `window`: the second shows the message, opens no main window
    and ends after OK with status 1 and one line on standard error, saying
    whether it brought the first forward; the first plays on."""
    log_name = f"second-{len(sandbox.processes)}"
    second = sandbox.spawn([program], env=env, log_name=log_name)
    box = sandbox.wait_window("the second copy's message", 15, pid=second.pid)
    name = sandbox.window_name(box)
    log(f"second copy shows {name!r}, {sandbox.geometry(box)[2:]}")
    check(name == MESSAGE_BOX_TITLE, f"the message box is titled {name!r}")
    check(all(sandbox.window_name(w) != MAIN_CAPTION for w in sandbox.visible_windows(second.pid)),
          "the second copy opened a main window")
    check(first.poll() is None, "the first copy ended")
    check(window in sandbox.visible_windows(first.pid), "the first copy's window went away")
    xinput.key(sandbox, box, "Return")
    sandbox.wait_for("the second copy to end", lambda: second.poll() is not None, 5)
    check(second.returncode == 1, f"the second copy ended with status {second.returncode}")
    said = second_copy_said(sandbox, log_name)
    log(f"second copy said {said!r}")
    refusals = [line for line in said if line.startswith(SECOND_COPY_LINE)]
    check(len(refusals) == 1, f"the second copy's refusal on standard error: {said!r}")
    check(("前に出しました" in refusals[0]) == brought_forward,
          f"the second copy says it brought the first forward: {refusals[0]!r}"
          if not brought_forward else f"the first copy was not brought forward: {refusals[0]!r}")
    # The first copy still plays: F2 starts its countdown.
    check(first.poll() is None, "the first copy ended with the second")
    xinput.key(sandbox, window, "F2")
    sandbox.wait_for("the first copy's countdown", lambda: countdown_digit_shown(sandbox, window, rink), 10)
    check(first.poll() is None, "the first copy ended after a start")


def second_copy_refused_first_unaffected(build_dir):
    with Sandbox("single-instance") as sandbox:
        program = program_folder(sandbox, build_dir)
        first, window, rink = start_game(sandbox, build_dir, program=program)
        check_second_copy_refused(sandbox, program, first, window, rink)


def second_copy_with_another_runtime_folder_refused(build_dir):
    # As when one copy starts from the desktop and another from ssh or su: each
    # has a runtime folder of its own, and both would use the same records.
    with Sandbox("single-instance-runtime") as sandbox:
        program = program_folder(sandbox, build_dir)
        first, window, rink = start_game(sandbox, build_dir, program=program)
        other = os.path.join(sandbox.root, "runtime-other")
        os.makedirs(other)
        os.chmod(other, 0o700)
        env = sandbox.env()
        env["XDG_RUNTIME_DIR"] = other
        check_second_copy_refused(sandbox, program, first, window, rink, env=env)
        records = os.path.join(os.path.dirname(program), "SKORVANE.INI")
        check(not os.path.exists(records), "a copy wrote the records file without a record set")


def leftover_lock_file_never_blocks_a_start(build_dir):
    # What a power cut or another machine may leave where the lock file goes
    # (here a folder, which no copy can open as a file) keeps no copy from
    # starting, and a second copy, with a runtime folder that is not there at
    # all, is still refused.
    with Sandbox("leftover-lock") as sandbox:
        program = program_folder(sandbox, build_dir)
        os.makedirs(os.path.join(os.path.dirname(program), "SKORVANE.INI.lock"))
        first, window, rink = start_game(sandbox, build_dir, program=program)
        env = sandbox.env()
        env["XDG_RUNTIME_DIR"] = os.path.join(sandbox.root, "no-such-runtime")
        check_second_copy_refused(sandbox, program, first, window, rink, env=env)


def active_window(sandbox):
    text = sandbox.x("xprop", "-root", "_NET_ACTIVE_WINDOW")
    return int(text.rsplit(" ", 1)[1], 16) if "# 0x" in text else 0


def window_state(sandbox, window):
    return sandbox.x("xprop", "-id", str(window), "WM_STATE")


def second_copy_brings_the_first_forward(build_dir):
    # The player minimised the game and went on in another program; starting
    # the game again brings the running one back, in front and active.
    with Sandbox("bring-forward") as sandbox:
        sandbox.start_window_manager()
        program = program_folder(sandbox, build_dir)
        first, window, rink = start_game(sandbox, build_dir, program=program)
        sandbox.wait_for("the game's window to be active", lambda: active_window(sandbox) == window, 10)
        sandbox.x("xdotool", "windowminimize", "--sync", str(window))
        sandbox.wait_for("the game's window to be minimised",
                         lambda: "Iconic" in window_state(sandbox, window), 10)
        sandbox.spawn(["xmessage", "-title", "Another program", "another program"],
                      log_name="other")
        note = sandbox.wait_window("another program's window", 10, name="Another program")
        sandbox.x("xdotool", "windowactivate", "--sync", str(note))
        sandbox.wait_for("the other program to be active", lambda: active_window(sandbox) == note, 10)
        check(window not in sandbox.visible_windows(first.pid), "the minimised window is on screen")

        log_name = "second"
        second = sandbox.spawn([program], log_name=log_name)
        # The first copy's window is back on screen while the message shows.
        sandbox.wait_for("the first copy's window to come back",
                         lambda: window in sandbox.visible_windows(first.pid), 15)
        check("Normal" in window_state(sandbox, window), "the first copy's window is still minimised")
        box = sandbox.wait_window("the second copy's message", 15, pid=second.pid)
        check(sandbox.window_name(box) == MESSAGE_BOX_TITLE, "the second copy's box has another title")
        xinput.key(sandbox, box, "Return")
        sandbox.wait_for("the second copy to end", lambda: second.poll() is not None, 5)
        check(second.returncode == 1, f"the second copy ended with status {second.returncode}")
        said = [line for line in second_copy_said(sandbox, log_name) if line.startswith("skorvane:")]
        log(f"second copy said {said!r}")
        check(len(said) == 1 and said[0].startswith(SECOND_COPY_LINE) and "前に出しました" in said[0],
              f"the second copy's line: {said!r}")
        # In front of the other program and the active window.
        sandbox.wait_for("the first copy's window to be the active one",
                         lambda: active_window(sandbox) == window, 10)
        stacking = sandbox.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        order = [int(w, 16) for w in stacking.split("#", 1)[1].replace(",", " ").split()]
        frames = [w for w in order if w in (window, note)]
        check(frames[-1:] == [window], f"the first copy's window is not above the other: {stacking}")
        check(first.poll() is None, "the first copy ended")
        xinput.key(sandbox, window, "F2")
        sandbox.wait_for("the first copy's countdown", lambda: countdown_digit_shown(sandbox, window, rink), 10)


def bind_read_only(folder):
    subprocess.run(["mount", "--bind", folder, folder], check=True)
    subprocess.run(["mount", "-o", "remount,bind,ro", folder], check=True)


def copies_on_read_only_folders_still_see_each_other(build_dir):
    # The program's folder cannot be written, so the records go to the data
    # folder, which, like the folder above it, is read-only too: no lock file
    # can be made anywhere. Two copies, each with a runtime folder of its own,
    # still see each other by the lock on the records' folder.
    if os.geteuid() != 0 or shutil.which("mount") is None:
        raise Skip("needs root and mount(8) to bind folders read-only")
    with Sandbox("read-only-folders") as sandbox:
        program = program_folder(sandbox, build_dir)
        data_home = os.path.join(sandbox.root, "data")
        os.makedirs(os.path.join(data_home, "skorvane"))
        mounted = []
        try:
            for folder in (os.path.dirname(program), data_home):
                bind_read_only(folder)
                mounted.append(folder)
            env = sandbox.env()
            env["XDG_DATA_HOME"] = data_home
            first, window, rink = start_game(sandbox, build_dir, program=program, env=env)
            other = os.path.join(sandbox.root, "runtime-other")
            os.makedirs(other, mode=0o700)
            env = dict(env, XDG_RUNTIME_DIR=other)
            # No socket can be made there either: the second copy cannot reach
            # the first, and says so.
            check_second_copy_refused(sandbox, program, first, window, rink, env=env,
                                      brought_forward=False)
        finally:
            for process in sandbox.processes:
                Sandbox.stop(process)
            for folder in reversed(mounted):
                if subprocess.run(["umount", folder]).returncode != 0:
                    subprocess.run(["umount", "-l", folder])


def wait_gone(sandbox, game, what):
    asked = time.monotonic()
    sandbox.wait_for(f"the game to end after {what}", lambda: game.poll() is not None, 3)
    took = time.monotonic() - asked
    log(f"ended {took:.2f} s after {what}, status {game.returncode}")
    check(game.returncode == 0, f"the game ended with status {game.returncode}")
    check(took < 2, f"the game took {took:.2f} s to end")
    check(not sandbox.visible_windows(), "a window is still on screen")


def exit_from_game_menu_ends_at_once(build_dir):
    with Sandbox("exit-menu") as sandbox:
        game, window, rink = start_game(sandbox, build_dir)
        xinput.move(sandbox, window, rink[0] + 120, rink[1] + 372)
        xinput.key(sandbox, window, "F2")
        # In the middle of the countdown, where no goal can fall.
        sandbox.wait_for("the countdown", lambda: countdown_digit_shown(sandbox, window, rink), 10)
        before = set(sandbox.visible_windows(game.pid))
        xinput.key(sandbox, window, "alt+g")
        menu = sandbox.wait_for("the Game menu to open",
                                lambda: set(sandbox.visible_windows(game.pid)) - before, 3)
        log(f"Game menu open: window {sorted(menu)}")
        sandbox.x("xdotool", "key", "x")
        wait_gone(sandbox, game, "Game > Exit")


def close_request_ends_at_once(build_dir):
    # There is no window manager on the test display: the close box's request
    # is sent as a WM_DELETE_WINDOW message, as a window manager sends it.
    with Sandbox("close-window") as sandbox:
        game, window, rink = start_game(sandbox, build_dir)
        xinput.request_close(sandbox, window)
        wait_gone(sandbox, game, "the close request")


CASES = {
    "second_copy_shows_message_and_ends_first_unaffected": second_copy_refused_first_unaffected,
    "second_copy_with_another_runtime_folder_is_refused": second_copy_with_another_runtime_folder_refused,
    "leftover_lock_file_never_blocks_a_start": leftover_lock_file_never_blocks_a_start,
    "copies_on_read_only_folders_still_see_each_other": copies_on_read_only_folders_still_see_each_other,
    "second_copy_brings_the_first_copys_window_forward": second_copy_brings_the_first_forward,
    "exit_from_game_menu_ends_program_at_once": exit_from_game_menu_ends_at_once,
    "close_request_to_main_window_ends_program_at_once": close_request_ends_at_once,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

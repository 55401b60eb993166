#!/usr/bin/env python3
"""One copy at a time, and leaving: a second copy shows its message and ends
after OK while the first plays on; Exit from the Game menu and a close
request to the main window end the program at once."""

import time

from e2e_support import (MAIN_CAPTION, Session, check, countdown_digit_shown, log, main, start_game)

MESSAGE_BOX_TITLE = "Skorvane!"


def second_copy_refused_first_unaffected(build_dir):
    with Session("single-instance") as session:
        program = session.program_folder(build_dir)
        first, window, rink = start_game(session, build_dir, program=program)
        second = session.spawn([program], log_name="second")
        box = session.wait_window("the second copy's message", 15, pid=second.pid)
        name = session.window_name(box)
        log(f"second copy shows {name!r}, {session.geometry(box)[2:]}")
        check(name == MESSAGE_BOX_TITLE, f"the message box is titled {name!r}")
        check(all(session.window_name(w) != MAIN_CAPTION for w in session.visible_windows(second.pid)),
              "the second copy opened a main window")
        check(first.poll() is None, "the first copy ended")
        check(window in session.visible_windows(first.pid), "the first copy's window went away")
        session.key(box, "Return")
        session.wait_for("the second copy to end", lambda: second.poll() is not None, 5)
        check(second.returncode == 0, f"the second copy ended with status {second.returncode}")
        # The first copy still plays: F2 starts its countdown.
        check(first.poll() is None, "the first copy ended with the second")
        session.key(window, "F2")
        session.wait_for("the first copy's countdown", lambda: countdown_digit_shown(session, window, rink), 10)
        check(first.poll() is None, "the first copy ended after a start")


def wait_gone(session, game, what):
    asked = time.monotonic()
    session.wait_for(f"the game to end after {what}", lambda: game.poll() is not None, 3)
    took = time.monotonic() - asked
    log(f"ended {took:.2f} s after {what}, status {game.returncode}")
    check(game.returncode == 0, f"the game ended with status {game.returncode}")
    check(took < 2, f"the game took {took:.2f} s to end")
    check(not session.visible_windows(), "a window is still on screen")


def exit_from_game_menu_ends_at_once(build_dir):
    with Session("exit-menu") as session:
        game, window, rink = start_game(session, build_dir)
        session.move(window, rink[0] + 120, rink[1] + 372)
        session.key(window, "F2")
        # In the middle of the countdown, where no goal can fall.
        session.wait_for("the countdown", lambda: countdown_digit_shown(session, window, rink), 10)
        before = set(session.visible_windows(game.pid))
        session.key(window, "alt+g")
        menu = session.wait_for("the Game menu to open",
                                lambda: set(session.visible_windows(game.pid)) - before, 3)
        log(f"Game menu open: window {sorted(menu)}")
        session.x("xdotool", "key", "x")
        wait_gone(session, game, "Game > Exit")


def close_request_ends_at_once(build_dir):
    # There is no window manager on the test display: the close box's request
    # is sent as a WM_DELETE_WINDOW message, as a window manager sends it.
    with Session("close-window") as session:
        game, window, rink = start_game(session, build_dir)
        session.request_close(window)
        wait_gone(session, game, "the close request")


CASES = {
    "second_copy_shows_message_and_ends_first_unaffected": second_copy_refused_first_unaffected,
    "exit_from_game_menu_ends_program_at_once": exit_from_game_menu_ends_at_once,
    "close_request_to_main_window_ends_program_at_once": close_request_ends_at_once,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

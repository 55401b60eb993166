#!/usr/bin/env python3
"""The real program's language follows the locale it starts in: in an English
locale the About window is titled in English, in a Japanese one and in the C
locale it keeps its original Japanese title. (The menus' captions themselves
are checked in the widget tests, which can read them.)"""

import xinput
from game import start_game
from runner import check, log, main
from sandbox import Sandbox

TITLES = {
    "en_US.UTF-8": "About Skorvane!",
    "de_DE.UTF-8": "About Skorvane!",
    "ja_JP.UTF-8": "バージョン情報",
    "C.UTF-8": "バージョン情報",
}


def about_title_follows_the_locale(build_dir):
    for lang, title in TITLES.items():
        with Sandbox(f"language-{lang}") as sandbox:
            env = sandbox.env()
            env["LANG"] = lang
            game, window, _ = start_game(sandbox, build_dir, env=env)
            # Help > About: Alt+H, then the About item's access key, V in both languages.
            xinput.key(sandbox, window, "alt+h")
            xinput.key(sandbox, window, "v")
            about = sandbox.wait_window(f"the About window titled {title!r}", 10, pid=game.pid,
                                        name=title)
            log(f"LANG={lang}: the About window is titled {sandbox.window_name(about)!r}")
            xinput.key(sandbox, about, "Return")
            sandbox.wait_for("the About window to close",
                             lambda: about not in sandbox.visible_windows(game.pid), 10)
            check(game.poll() is None, "the game ended")


CASES = {
    "about_title_follows_the_locale": about_title_follows_the_locale,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

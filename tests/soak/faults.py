#!/usr/bin/env python3
"""Fault injection on the real program under Xvfb: each scenario a short run
that checks the game goes on and that no record saved before is lost.

  readonly   the program folder on a read-only bind mount
  diskfull   the program folder on a small tmpfs filled to the last byte
  nosound    the four WAV files deleted from the program folder
  noaudio    no audio server at all (what Xvfb here always has)
  kill-save  the records store killed with SIGKILL during saves, many times
  kill-game  the game killed with SIGKILL at random moments and restarted

A scripted player cannot win a match on purpose, so the real game is not
made to save a record here. The store's save under each fault is driven by
skorvane_save_loop (tests/soak/save_loop.cpp), the same code the game saves
with, on the same folder while the fault holds; the real game is played on
that folder and must go on untouched.

Usage: faults.py BUILD_DIR [SCENARIO...] [--kills N] [--seed N]
Needs root for the mounts (readonly, diskfull).
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from game import SOUNDS, program_folder, start_game  # noqa: E402
from real_play import Player, allowed_lines, unexpected_lines  # noqa: E402
from runner import Failure, check, log  # noqa: E402
from sandbox import Sandbox  # noqa: E402

SEEDED_RECORDS = (
    "; the player's records\r\n"
    "[RECORDS]\r\n"
    "LEVEL0=7-1  2:10 Mika\r\n"
    "LEVEL1=7-4  0:31 Jun\r\n"
    "LEVEL2=NO RECORD\r\n"
    "LEVEL3=7-6  0:02 \xe3\x81\x82\r\n"
    "LEVEL4=NO RECORD\r\n"
    "LEVEL5=NO RECORD\r\n"
    "[Other]\r\n"
    "kept=as it was\r\n"
).encode("latin-1")
PLAY_S = 12


# ---- the save harness -------------------------------------------------------

def save_loop_program(build, scratch):
    """The harness from the build, or compiled here against the build's core
    library when the build does not have it."""
    built = os.path.join(build, "tests", "soak", "skorvane_save_loop")
    if os.access(built, os.X_OK):
        return built
    library = os.path.join(build, "libskorvane_core.a")
    check(os.path.isfile(library), f"neither {built} nor {library} exists")
    program = os.path.join(scratch, "skorvane_save_loop")
    done = subprocess.run([os.environ.get("CXX", "c++"), "-std=c++20", "-O2", "-I", ROOT,
                           os.path.join(HERE, "save_loop.cpp"), library, "-o", program],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    check(done.returncode == 0, "cannot build the save harness: " + done.stdout.decode(errors="replace"))
    return program


def generation(harness, folder):
    done = subprocess.run([harness, "check", folder], stdout=subprocess.PIPE, timeout=10)
    out = done.stdout.decode().split()
    check(done.returncode == 0 and len(out) == 2, f"the records in {folder} are not whole: {out}")
    return int(out[1])


def read(path):
    with open(path, "rb") as f:
        return f.read()


def stray_temps(folder):
    return [name for name in os.listdir(folder) if name not in ("skorvane", "help.html", "SKORVANE.INI")
            and name not in SOUNDS and name != "filler"]


# ---- mounts -----------------------------------------------------------------

def run(*argv):
    done = subprocess.run(list(argv), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
    check(done.returncode == 0, f"{' '.join(argv)}: {done.stdout.decode(errors='replace').strip()}")


def unmount(path):
    if subprocess.run(["mountpoint", "-q", path]).returncode == 0:
        if subprocess.run(["umount", path]).returncode != 0:
            subprocess.run(["umount", "-l", path])


# ---- the game ---------------------------------------------------------------

def play(sandbox, build, program, seconds, seed, what):
    """Starts the game from `program`, plays `seconds`, checks it is alive and
    exits on Exit; returns the allowed stderr lines seen."""
    process, window, rink = start_game(sandbox, build, program=program)
    player = Player(sandbox, process, window, rink, seed)
    try:
        player.start_with_f2()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            check(player.alive(), f"{what}: the program died with status {process.returncode}")
            if player.rng.random() < 0.2:
                player.pause_resume(0.4)
            else:
                player.left_click()
            player.pattern(min(end - time.monotonic(), 3))
        check(player.alive(), f"{what}: the program died with status {process.returncode}")
        status = player.exit_by_menu()
    finally:
        player.close()
    check(status == 0, f"{what}: Exit ended the program with status {status}")
    log_path = os.path.join(sandbox.root, "program.log")
    extra = unexpected_lines(log_path)
    check(not extra, f"{what}: unexpected output: " + " | ".join(extra[:10]))
    seen = allowed_lines(log_path)
    os.remove(log_path)
    return seen, player.counts


def seeded_folder(sandbox, build, name="game"):
    program = program_folder(sandbox, build, name)
    with open(os.path.join(os.path.dirname(program), "SKORVANE.INI"), "wb") as f:
        f.write(SEEDED_RECORDS)
    return program


def stop_all(sandbox):
    for process in sandbox.processes:
        Sandbox.stop(process)


# ---- scenarios --------------------------------------------------------------

def scenario_readonly(build, args, harness):
    with Sandbox("fault-readonly", deadline_s=120) as sandbox:
        program = seeded_folder(sandbox, build, "source")
        source = os.path.dirname(program)
        folder = os.path.join(sandbox.root, "game")
        os.makedirs(folder)
        try:
            run("mount", "--bind", source, folder)
            run("mount", "-o", "remount,bind,ro", folder)
            ini = os.path.join(folder, "SKORVANE.INI")
            before = read(ini)
            check(subprocess.run(["touch", os.path.join(folder, "probe")], stderr=subprocess.DEVNULL).returncode != 0,
                  "the bind mount is writable")
            seen, counts = play(sandbox, build, os.path.join(folder, "skorvane"), PLAY_S, args.seed, "readonly")
            done = subprocess.run([harness, "once", folder], stdout=subprocess.PIPE, timeout=10)
            check(done.returncode == 3, f"a save into a read-only folder did not fail: {done.stdout!r}")
            check(read(ini) == before, "the records file changed")
            seen2, _ = play(sandbox, build, os.path.join(folder, "skorvane"), 4, args.seed + 1, "readonly, again")
            check(read(ini) == before, "the records file changed")
            print(f"  readonly: played {counts}; a save failed ({done.stdout.decode().strip()});"
                  f" the file is byte for byte as before; stderr: {seen}")
        finally:
            stop_all(sandbox)
            unmount(folder)


def scenario_diskfull(build, args, harness):
    with Sandbox("fault-diskfull", deadline_s=120) as sandbox:
        folder = os.path.join(sandbox.root, "game")
        os.makedirs(folder)
        ui = os.path.join(build, "ui")
        need = sum(os.path.getsize(os.path.join(ui, f)) for f in ("skorvane", "help.html") + SOUNDS)
        size_kib = need // 1024 + 64 + 64  # the program's files, then 64 KiB to fill
        try:
            run("mount", "-t", "tmpfs", "-o", f"size={size_kib}k,mode=0755", "tmpfs", folder)
            for file in ("skorvane", "help.html") + SOUNDS:
                shutil.copy2(os.path.join(ui, file), folder)
            ini = os.path.join(folder, "SKORVANE.INI")
            with open(ini, "wb") as f:
                f.write(SEEDED_RECORDS)
            before = read(ini)
            filler = os.path.join(folder, "filler")
            with open(filler, "wb", buffering=0) as f:
                try:
                    while True:
                        f.write(b"\0" * 4096)
                except OSError:
                    pass
            free = os.statvfs(folder)
            check(free.f_bavail == 0, f"{free.f_bavail} blocks still free")
            seen, counts = play(sandbox, build, os.path.join(folder, "skorvane"), PLAY_S, args.seed, "diskfull")
            done = subprocess.run([harness, "once", folder], stdout=subprocess.PIPE, timeout=10)
            check(done.returncode == 3, f"a save on a full disk did not fail: {done.stdout!r}")
            check(read(ini) == before, "the records file changed")
            check(not stray_temps(folder), f"temporary files left: {stray_temps(folder)}")
            os.remove(filler)
            done2 = subprocess.run([harness, "once", folder], stdout=subprocess.PIPE, timeout=10)
            check(done2.returncode == 0, "the save failed with room again")
            text = read(ini)
            check(b"[Other]\r\nkept=as it was" in text or b"[Other]\nkept=as it was" in text,
                  "the rest of the file was not kept")
            print(f"  diskfull: tmpfs of {size_kib} KiB filled to the last block; played {counts};"
                  f" a save failed ({done.stdout.decode().strip()}), the file as before, no temporary file left;"
                  f" with room again the save works; stderr: {seen}")
        finally:
            stop_all(sandbox)
            unmount(folder)


def scenario_nosound(build, args, harness):
    with Sandbox("fault-nosound", deadline_s=90) as sandbox:
        program = seeded_folder(sandbox, build)
        folder = os.path.dirname(program)
        for sound in SOUNDS:
            os.remove(os.path.join(folder, sound))
        before = read(os.path.join(folder, "SKORVANE.INI"))
        seen, counts = play(sandbox, build, program, PLAY_S, args.seed, "nosound")
        check(read(os.path.join(folder, "SKORVANE.INI")) == before, "the records file changed")
        print(f"  nosound: the four WAV files deleted; played silently {counts}; stderr: {seen or 'none'}")


def scenario_noaudio(build, args, harness):
    with Sandbox("fault-noaudio", deadline_s=90) as sandbox:
        program = seeded_folder(sandbox, build)
        check(not os.path.exists(os.path.join(sandbox.runtime, "pulse", "native")), "an audio server is there")
        server = shutil.which("pulseaudio") or shutil.which("pipewire-pulse")
        seen, counts = play(sandbox, build, program, PLAY_S, args.seed, "noaudio")
        print(f"  noaudio: no audio server in the private runtime folder"
              f" ({'a server program is installed but not started' if server else 'no server installed'});"
              f" played {counts}; stderr: {seen or 'none'}")


def scenario_kill_save(build, args, harness):
    rng = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="skorvane-kill-save-")
    try:
        with open(os.path.join(folder, "SKORVANE.INI"), "wb") as f:
            f.write(SEEDED_RECORDS.replace(b"7-1  2:10 Mika", b"NO RECORD").replace(b"7-4  0:31 Jun", b"NO RECORD")
                    .replace(b"7-6  0:02 \xe3\x81\x82", b"NO RECORD"))
        last = generation(harness, folder)
        check(last == 0, "the seeded file should hold no records")
        advanced = 0
        for _ in range(args.kills):
            loop = subprocess.Popen([harness, "loop", folder], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                time.sleep(rng.uniform(0.002, 0.03))
                loop.send_signal(signal.SIGKILL)
                out, err = loop.communicate(timeout=10)
            finally:
                if loop.poll() is None:
                    loop.kill()
                    loop.wait()
            check(loop.returncode == -signal.SIGKILL, f"the harness ended by itself: {err.decode(errors='replace')}")
            acknowledged = [int(line.split()[1]) for line in out.decode().splitlines() if line.startswith("saved ")]
            acked = acknowledged[-1] if acknowledged else last
            now = generation(harness, folder)
            # Whole, and either the last save it finished or the one it was making.
            check(now in (acked, acked + 1) and now >= last,
                  f"after a kill the file holds generation {now}; last finished save {acked}, before {last}")
            if now > last:
                advanced += 1
            last = now
        text = read(os.path.join(folder, "SKORVANE.INI"))
        check(b"kept=as it was" in text, "the rest of the file was lost")
        temps = [n for n in os.listdir(folder) if n != "SKORVANE.INI"]
        print(f"  kill-save: {args.kills} SIGKILLs during saves; after each the file was whole and held the last"
              f" finished save or the one in flight (final generation {last}; {advanced} kills after progress);"
              f" stray temporary files left by kills: {len(temps)}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def scenario_kill_game(build, args, harness):
    rng = random.Random(args.seed)
    with Sandbox("fault-kill-game", deadline_s=60 + 25 * args.game_kills) as sandbox:
        program = seeded_folder(sandbox, build)
        ini = os.path.join(os.path.dirname(program), "SKORVANE.INI")
        before = read(ini)
        moments = []
        for i in range(args.game_kills):
            process, window, rink = start_game(sandbox, build, program=program)
            player = Player(sandbox, process, window, rink, args.seed + i)
            try:
                player.start_with_f2()
                moment = rng.uniform(0.2, 7.0)
                moments.append(round(moment, 1))
                player.pattern(moment)
                check(player.alive(), "the program died before the kill")
            finally:
                player.close()
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=5)
            check(read(ini) == before, f"the records file changed after kill {i + 1}")
        # The last start after a kill: the stale lock is taken over and the
        # game plays on with the same records.
        seen, counts = play(sandbox, build, program, 5, args.seed, "kill-game, restart")
        check(read(ini) == before, "the records file changed")
        print(f"  kill-game: killed with SIGKILL {args.game_kills} times, at {moments} s into play; each restart"
              f" found the records file byte for byte as seeded and started past the stale lock; stderr: {seen}")


NEEDS_ROOT = ("readonly", "diskfull")
SCENARIOS = {
    "readonly": scenario_readonly,
    "diskfull": scenario_diskfull,
    "nosound": scenario_nosound,
    "noaudio": scenario_noaudio,
    "kill-save": scenario_kill_save,
    "kill-game": scenario_kill_game,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("scenarios", nargs="*", help=f"any of {', '.join(SCENARIOS)} (default: all)")
    parser.add_argument("--kills", type=int, default=300, help="SIGKILLs during saves (default 300)")
    parser.add_argument("--game-kills", type=int, default=4, help="SIGKILLs of the running game (default 4)")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    chosen = args.scenarios or list(SCENARIOS)
    for name in chosen:
        if name not in SCENARIOS:
            parser.error(f"unknown scenario {name}; known: {', '.join(SCENARIOS)}")
    build = os.path.abspath(args.build)
    scratch = tempfile.mkdtemp(prefix="skorvane-faults-")
    failed = []
    try:
        harness = save_loop_program(build, scratch)
        print(f"faults: seed {args.seed}")
        for name in chosen:
            log(f"fault scenario {name}")
            if name in NEEDS_ROOT and os.geteuid() != 0:
                print(f"  {name}: skipped, the mounts it needs take root")
                continue
            try:
                SCENARIOS[name](build, args, harness)
            except Failure as failure:
                log(f"FAILED: {name}: {failure}")
                failed.append(name)
    except Failure as failure:
        log(f"faults: FAILED: {failure}")
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failed:
        print(f"faults: FAILED: {', '.join(failed)}")
        return 1
    print(f"faults: passed: {', '.join(chosen)}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

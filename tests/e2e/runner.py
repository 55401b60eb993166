"""The test runner of the end-to-end tests: a failed check, the log lines and
the command line that runs a script's cases."""

import os
import sys
import time


class Failure(Exception):
    pass


class Skip(Exception):
    """A case that cannot run here (it says why); the script ends with 77."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", file=sys.stderr, flush=True)


def main(cases):
    """Runs the named cases, `cases` a dict name -> function(build_dir), and
    turns the outcome into an exit status. Usage: script BUILD_DIR [CASE...]"""
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} <build-dir> [{'|'.join(cases)}]...", file=sys.stderr)
        return 2
    build_dir = os.path.abspath(sys.argv[1])
    chosen = sys.argv[2:] or list(cases)
    for name in chosen:
        if name not in cases:
            print(f"unknown case {name}; known: {', '.join(cases)}", file=sys.stderr)
            return 2
    for name in chosen:
        log(f"case {name}")
        try:
            cases[name](build_dir)
        except Failure as failure:
            log(f"FAILED: {name}: {failure}")
            return 1
        except Skip as why:
            log(f"skipped: {name}: {why}")
            return 77
        log(f"passed: {name}")
    return 0

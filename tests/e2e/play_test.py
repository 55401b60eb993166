#!/usr/bin/env python3
"""A match through real X input: F2 or a click starts the countdown, a blank
second and four magenta digits over the rink, the player's mallet follows the
pointer meanwhile, and five seconds after the start the puck is served and
moves. Saves a screenshot of the game in play for the documentation.

The game is seeded, but how many simulation ticks fall within the countdown
depends on the machine's pace, and the opponent draws on every one of them: so
the play after the serve differs between runs. A goal within the watched
seconds (its message box over the rink) is play, not a failure: it shows the
puck was served and moved as well as any picture does."""

import math
import os
import time

import screen
import xinput
from game import DIGIT_AREA, other_windows, start_game
from runner import check, log, main
from sandbox import Sandbox
from screen import is_magenta, is_mallet_red

CENTRE_SPOT = (120, 200)
# Where the player moves the mallet during the countdown (rink pixels): away
# from the red centre circle and the goal arcs, so only the mallet's ring is red.
MALLET_STOPS = ((60, 330), (185, 300), (95, 372))
GUARD = (120, 372)  # in front of the player's goal while the serve comes


def digit_mask(image, rink):
    left, top, width, height = DIGIT_AREA
    return frozenset(image.points(rink[0] + left, rink[1] + top, width, height,
                                  lambda r, g, b: is_magenta(r, g, b)))


def red_ring_near(image, rink, at, radius=22):
    """Red mallet-ring pixels around `at` (rink pixels): their count and centroid."""
    cx, cy = rink[0] + at[0], rink[1] + at[1]
    found = image.points(cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1, is_mallet_red)
    if not found:
        return 0, None
    mx = sum(p[0] for p in found) / len(found) - rink[0]
    my = sum(p[1] for p in found) / len(found) - rink[1]
    return len(found), (mx, my)


def is_dark(r, g, b):
    return max(r, g, b) < 90


def is_opponent_blue(r, g, b):
    # The blue ring of the opponent's mallet; the centre line's flat blue is not it.
    return b >= 110 and r <= 90 and g * 10 <= b * 7 and (r, g, b) != (2, 124, 252)


def dark_blobs(image, rink):
    """Groups of dark pixels on the rink, each pixel within 3 pixels of another
    of its group (a sprite's highlight does not split it): (pixel count,
    centroid) each, centroids in rink pixels. The dark goal slots in the end
    walls are left out."""
    left, top = rink
    dark = set(image.points(left, top + 4, 240, 392, is_dark))
    reach = [(dx, dy) for dx in range(-3, 4) for dy in range(-3, 4) if dx or dy]
    blobs = []
    while dark:
        seed = dark.pop()
        stack, members = [seed], [seed]
        while stack:
            x, y = stack.pop()
            for dx, dy in reach:
                n = (x + dx, y + dy)
                if n in dark:
                    dark.remove(n)
                    stack.append(n)
                    members.append(n)
        if len(members) >= 25:
            mx = sum(p[0] for p in members) / len(members) - left
            my = sum(p[1] for p in members) / len(members) - top
            blobs.append((len(members), (mx, my)))
    return blobs


def find_puck(image, rink, player_at):
    """The puck's centre in rink pixels, or None: the dark blob that is neither
    the player's mallet (at the pointer, red ring) nor the opponent's (blue ring)."""
    candidates = []
    for count, (x, y) in dark_blobs(image, rink):
        if math.dist((x, y), player_at) < 20:
            continue
        box = (rink[0] + int(x) - 17, rink[1] + int(y) - 17, 35, 35)
        if len(image.points(*box, is_opponent_blue)) >= 12:
            continue
        if len(image.points(*box, is_mallet_red)) >= 40:
            continue
        candidates.append((x, y))
    return candidates[0] if len(candidates) == 1 else None


def play(build_dir, start_with, screenshot=None):
    with Sandbox(f"play-{start_with}") as sandbox:
        game, window, rink = start_game(sandbox, build_dir)
        xinput.move(sandbox, window, rink[0] + 120, rink[1] + 330)
        if start_with == "f2":
            xinput.key(sandbox, window, "F2")
        else:
            xinput.click(sandbox, window, rink[0] + 120, rink[1] + 330)
        started = time.monotonic()
        log(f"match started with {start_with}")

        # The first second of the countdown shows no digit.
        while time.monotonic() - started < 0.6:
            image = screen.shot(sandbox, window)
            taken = time.monotonic() - started
            if taken < 0.85:
                check(not digit_mask(image, rink), f"a countdown digit is shown {taken:.2f} s after the start")
            time.sleep(0.1)

        masks = []  # (time since the start, exact-magenta pixels of the digit area)

        def look():
            image = screen.shot(sandbox, window)
            masks.append((time.monotonic() - started, digit_mask(image, rink)))
            return image

        # Meanwhile the simulation runs: the mallet follows the pointer.
        for stop in MALLET_STOPS:
            xinput.move(sandbox, window, rink[0] + stop[0], rink[1] + stop[1])
            moved = time.monotonic()
            while True:
                image = look()
                count, centre = red_ring_near(image, rink, stop)
                if count >= 60 and math.dist(centre, stop) <= 4:
                    log(f"mallet ring at ({centre[0]:.1f}, {centre[1]:.1f}) for the pointer at {stop},"
                        f" {count} red pixels, {time.monotonic() - moved:.2f} s after the move")
                    break
                check(time.monotonic() - moved < 1.5,
                      f"no red mallet ring at the pointer {stop}: {count} red pixels near it")
                time.sleep(0.05)
        left_behind = red_ring_near(image, rink, MALLET_STOPS[0])[0]
        check(left_behind < 20, f"the mallet's ring is still at {MALLET_STOPS[0]} after the pointer left")

        xinput.move(sandbox, window, rink[0] + GUARD[0], rink[1] + GUARD[1])
        # The puck rests on the centre spot while a digit shows.
        before_serve = None
        while time.monotonic() - started < 4.6:
            image = look()
            if masks[-1][1]:
                before_serve = image
            time.sleep(0.08)
        check(before_serve is not None, "no picture of the countdown after the mallet's moves")
        resting = find_puck(before_serve, rink, GUARD)
        check(resting is not None and math.dist(resting, CENTRE_SPOT) <= 3,
              f"before the serve the puck is at {resting}, not on the centre spot")

        # The serve at 5 s: the digit goes, the puck leaves the centre spot and
        # moves, unless a goal falls first.
        pucks = []
        goal_at = None
        while time.monotonic() - started < 8.5:
            if other_windows(sandbox, game, window):
                goal_at = time.monotonic() - started
                break
            image = look()
            at = time.monotonic() - started
            if not masks[-1][1] and at > 5.0:
                puck = find_puck(image, rink, GUARD)
                if puck is not None:
                    pucks.append((at, puck))
                if len(pucks) >= 4:
                    break
            if len(pucks) == 3 and screenshot:
                screen.save_png(sandbox, window, os.path.join(build_dir, "e2e", screenshot))
            time.sleep(0.06)

        digits = []
        for at, mask in masks:
            if mask and (not digits or digits[-1][1] != mask):
                digits.append((at, mask))
        log("digits appeared at " + ", ".join(f"{at:.2f} s" for at, _ in digits))
        check(len(digits) == 4, f"the countdown showed {len(digits)} different digits, not 4")
        check(len(set(mask for _, mask in digits)) == 4, "the countdown repeated a digit")
        check(0.8 <= digits[0][0] <= 2.8, f"the first digit came {digits[0][0]:.2f} s after the start, not at 1 s")
        cleared = [at for at, mask in masks if not mask and at > digits[-1][0]]
        log("puck seen at " + ", ".join(f"{at:.2f} s ({p[0]:.0f}, {p[1]:.0f})" for at, p in pucks))
        if goal_at is not None:
            # A goal's message: the puck was served and reached a goal.
            log(f"a goal's message opened {goal_at:.2f} s after the start")
            check(goal_at > digits[-1][0], "a goal's message opened before the serve")
            check(game.poll() is None, "the game ended during the match")
            return
        check(cleared and cleared[0] <= 7.0, "the countdown digit stayed after the serve")
        log(f"digit cleared at {cleared[0]:.2f} s")
        check(len(pucks) >= 2, f"the puck was found in only {len(pucks)} pictures after the serve")
        check(any(math.dist(p, CENTRE_SPOT) > 15 for _, p in pucks), "the puck stayed on the centre spot")
        moves = [math.dist(a[1], b[1]) for a, b in zip(pucks, pucks[1:])]
        check(any(m > 5 for m in moves), f"the puck did not move between pictures: steps {moves}")
        check(game.poll() is None, "the game ended during the match")


CASES = {
    "f2_counts_down_serves_and_mallet_follows_pointer": lambda build: play(build, "f2", "screenshot.png"),
    "click_on_idle_rink_counts_down_and_serves": lambda build: play(build, "click"),
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

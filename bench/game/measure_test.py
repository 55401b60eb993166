#!/usr/bin/env python3
"""The pairing of the probe's pointer moves with the rink's frames that
answer them (measure.input_latency), on made-up probe logs: times below are
milliseconds, the rink stands at (0, 0) on the screen at 1x unless a case
says otherwise, a move is the pointer's offset from the rink's corner in the
program's pixels, and every case's moves go to the X server 0.5 ms before the
program receives them. And the zoom and rink place that measure.window_layout
reads from a window's size."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import measure  # noqa: E402

MS = 1_000_000
FOREVER = (0, 10**15)

# ticks: (start, end, box); moves: (at, x, y, live); frames: (painted, shown, x, y);
# zoom: (rink widget pixels per rink pixel, device pixels per widget pixel).
CASES = [
    {"name": "a move is answered by the first frame after the next tick",
     "ticks": [(10, 10.1, 0)], "moves": [(5, 100, 300, 1)], "frames": [(11, 11.2, 100, 300)],
     "latencies": [6.2], "answering": 1, "placed": 1},
    {"name": "a move overtaken before the tick counts until the frame of the later one",
     "ticks": [(10, 10.1, 0)], "moves": [(2, 100, 300, 1), (6, 110, 310, 1)], "frames": [(11, 11.2, 110, 310)],
     "latencies": [9.2, 5.2], "answering": 1, "placed": 1},
    {"name": "a move after the tick's start waits for the next tick's frame",
     "ticks": [(10, 10.1, 0), (35, 35.1, 0)], "moves": [(12, 100, 300, 1)],
     "frames": [(11, 11.2, 90, 290), (36, 36.3, 100, 300)],
     "latencies": [24.3], "answering": 1, "placed": 1},
    {"name": "a repaint before any tick has returned answers nothing",
     "ticks": [(10, 10.1, 0)], "moves": [(5, 100, 300, 1)], "frames": [(9, 9.2, 100, 300), (11, 11.3, 100, 300)],
     "latencies": [6.3], "answering": 1, "placed": 1},
    {"name": "a goal's message between a move and its frame leaves the move out",
     "ticks": [(10, 500, 1), (525, 525.1, 0)], "moves": [(5, 100, 300, 1)], "frames": [(526, 526.2, 100, 300)],
     "latencies": [], "boxed": 1, "answering": 1, "placed": 1},
    {"name": "a move while the simulation stands is not measured",
     "ticks": [(10, 10.1, 0)], "moves": [(5, 100, 300, 0)], "frames": [(11, 11.2, 100, 300)],
     "latencies": [], "answering": 0, "placed": 0},
    {"name": "a move outside the play window is not measured", "window": (20 * MS, 100 * MS),
     "ticks": [(10, 10.1, 0), (35, 35.1, 0)], "moves": [(5, 100, 300, 1)], "frames": [(36, 36.2, 100, 300)],
     "latencies": [], "answering": 0, "placed": 0},
    {"name": "a move that no frame answers is counted as unanswered",
     "ticks": [(10, 10.1, 0)], "moves": [(40, 100, 300, 1)], "frames": [(11, 11.2, 100, 300)],
     "latencies": [], "unanswered": 1, "answering": 0, "placed": 0},
    {"name": "a frame whose mallet is away from the last move's place is not placed",
     "ticks": [(10, 10.1, 0)], "moves": [(5, 100, 300, 1)], "frames": [(11, 11.2, 50, 250)],
     "latencies": [6.2], "answering": 1, "placed": 0},
    {"name": "the last move's place is held inside the player's half",
     "ticks": [(10, 10.1, 0)], "moves": [(5, 300, 100, 1)], "frames": [(11, 11.2, 225, 225.5)],
     "latencies": [6.2], "answering": 1, "placed": 1},
    {"name": "the last move's place is taken in the rink's own pixels", "rink": (385, 186),
     "ticks": [(10, 10.1, 0)], "moves": [(5, 100, 300, 1)], "frames": [(11, 11.2, 100, 300)],
     "latencies": [6.2], "answering": 1, "placed": 1},
    {"name": "at 2x the last move's place is the pointer's offset over the zoom", "rink": (385, 186),
     "zoom": (2, 1), "ticks": [(10, 10.1, 0)], "moves": [(5, 200, 600, 1)], "frames": [(11, 11.2, 100, 300)],
     "latencies": [6.2], "answering": 1, "placed": 1},
    {"name": "at 2x a mallet between rink pixels stands at the offset over the zoom", "zoom": (2, 1),
     "ticks": [(10, 10.1, 0)], "moves": [(5, 201, 601, 1)], "frames": [(11, 11.2, 100.5, 300.5)],
     "latencies": [6.2], "answering": 1, "placed": 1},
    {"name": "at 2x a mallet may stand on the whole rink pixel under the pointer", "zoom": (2, 1),
     "ticks": [(10, 10.1, 0)], "moves": [(5, 201, 601, 1)], "frames": [(11, 11.2, 100, 300)],
     "latencies": [6.2], "answering": 1, "placed": 1},
    {"name": "at 2x a mallet at the pointer's widget offset is not placed", "zoom": (2, 1),
     "ticks": [(10, 10.1, 0)], "moves": [(5, 200, 600, 1)], "frames": [(11, 11.2, 200, 385)],
     "latencies": [6.2], "answering": 1, "placed": 0},
    {"name": "at 2x the last move's place is held inside the player's half", "zoom": (2, 1),
     "ticks": [(10, 10.1, 0)], "moves": [(5, 600, 200, 1)], "frames": [(11, 11.2, 225, 225.5)],
     "latencies": [6.2], "answering": 1, "placed": 1},
    {"name": "moves in the program's pixels pair with requests in the screen's", "rink": (100, 50),
     "zoom": (1, 2), "ticks": [(10, 10.1, 0)], "moves": [(5, 100, 300, 1)], "frames": [(11, 11.2, 100, 300)],
     "latencies": [6.2], "answering": 1, "placed": 1},
]

# size: the window's width and height; client and rink: the 1x client area
# (the whole window when there is no menu bar) and the rink's place in it.
GAME = {"client": (333, 446), "rink": (40, 16), "menu_bar": True}
BARE_FLOOR = {"client": (333, 465), "rink": (40, 35), "menu_bar": False}
LAYOUTS = [
    {"name": "the game at 1x", **GAME, "size": (333, 465), "zoom": 1, "origin": (40, 35)},
    {"name": "the game at 2x under a zoomed menu bar", **GAME, "size": (666, 926), "zoom": 2, "origin": (80, 66)},
    {"name": "the game at 2x under a 1x menu bar", **GAME, "size": (666, 911), "zoom": 2, "origin": (80, 51)},
    {"name": "the game at 3x", **GAME, "size": (999, 1395), "zoom": 3, "origin": (120, 105)},
    {"name": "the bare floor at 1x", **BARE_FLOOR, "size": (333, 465), "zoom": 1, "origin": (40, 35)},
    {"name": "the bare floor at 2x", **BARE_FLOOR, "size": (666, 930), "zoom": 2, "origin": (80, 70)},
    {"name": "a width that is no zoom of the window's", **GAME, "size": (500, 700)},
    {"name": "a width of four times the window's", **GAME, "size": (1332, 1860)},
    {"name": "a zoomed window with no room for its menu bar", **GAME, "size": (666, 892)},
    {"name": "a zoomed window whose menu bar would be too high", **GAME, "size": (666, 1000)},
    {"name": "a bare floor zoomed in width only", **BARE_FLOOR, "size": (666, 465)},
]


def write_log(path, case):
    rink = case.get("rink", (0, 0))
    with open(path, "w") as f:
        if "zoom" in case:
            f.write(f"zoom {case['zoom'][0]} {case['zoom'][1]}\n")
        f.write("a line of the program's own\n")
        for start, end, box in case["ticks"]:
            f.write(f"tick {round(start * MS)} {round(end * MS)} {box}\n")
        for at, x, y, live in case["moves"]:
            f.write(f"move {round(at * MS)} {x + rink[0]:.3f} {y + rink[1]:.3f} {live}\n")
        for painted, shown, x, y in case["frames"]:
            f.write(f"frame {round(painted * MS)} {round(shown * MS)} {x} {y} 1\n")
        f.write(f"rink {rink[0]} {rink[1]}\n")


class InputLatencyPairing(unittest.TestCase):
    def test_cases(self):
        with tempfile.TemporaryDirectory() as folder:
            for case in CASES:
                with self.subTest(case["name"]):
                    path = os.path.join(folder, "probe.log")
                    write_log(path, case)
                    rink = case.get("rink", (0, 0))
                    device = case.get("zoom", (1, 1))[1]
                    sent = [(round((at - 0.5) * MS), (x + rink[0]) * device, (y + rink[1]) * device)
                            for at, x, y, _ in case["moves"]]
                    latencies, transit, counts = measure.input_latency(path, case.get("window", FOREVER), sent)
                    self.assertEqual(len(latencies), len(case["latencies"]))
                    for got, want in zip(latencies, case["latencies"]):
                        self.assertAlmostEqual(got, want, places=6)
                    self.assertEqual(counts["boxed"], case.get("boxed", 0))
                    self.assertEqual(counts["unanswered"], case.get("unanswered", 0))
                    self.assertEqual(counts["frames"], case["answering"])
                    self.assertEqual(counts["placed"], case["placed"])
                    measured = sum(1 for m in case["moves"] if m[3] and case.get("window", FOREVER)[0] <= m[0] * MS)
                    self.assertEqual(transit, [0.5] * measured)

    def test_transit_pairs_a_move_with_the_last_request_to_its_place_before_it(self):
        case = {"ticks": [(10, 10.1, 0)], "moves": [(5, 100, 300, 1), (7, 100, 300, 1)],
                "frames": [(11, 11.2, 100, 300)]}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "probe.log")
            write_log(path, case)
            sent = [(1 * MS, 100, 300), (4 * MS, 120, 300), (6 * MS, 100, 300), (8 * MS, 100, 300)]
            _, transit, _ = measure.input_latency(path, FOREVER, sent)
        self.assertEqual(transit, [4.0, 1.0])


class WindowLayout(unittest.TestCase):
    def test_zoom_and_rink_place_from_the_window_size(self):
        for case in LAYOUTS:
            with self.subTest(case["name"]):
                args = (case["size"], case["client"], case["rink"], case["menu_bar"])
                if "zoom" in case:
                    self.assertEqual(measure.window_layout(*args), (case["zoom"], case["origin"]))
                else:
                    with self.assertRaises(measure.Failure):
                        measure.window_layout(*args)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Two real programs meet over the network: a host (`--host PORT`) and a
guest (`--join 127.0.0.1:PORT`), each on an Xvfb display of its own (a
pointer each), each with a program folder of its own (its own records,
settings and replays), the player's name written beforehand in its settings.
The guest joins through a relay that holds every datagram 30 ms each way and
drops 5 % of them, drawn from a fixed seed.

Both start straight into Play a Friend: the dialog opens over the main
window once the splash is clicked away, the host waiting, the guest
connecting through the relay; once joined, each dialog closes and the
match begins at once.

A whole match, each program driven by a scripted player through real X
input: the own mallet moved and parked, every box answered with Return.
While both programs hold a box open (the match stands still), the two
windows show one score from either side and the guest's rink is the host's
turned half a turn, pixel for pixel but for the mallets (each player's own
in red). The one who closes a box first waits for the friend. Both keep the
same replay, each noting its side, and it proves.

A program killed mid-match: the other says the match has ended within 12 s
and, the box closed, is back at the game alone."""

import math
import os
import socket
import subprocess
import time

import screen
import xinput
from game import (CLIENT_HEIGHT, CLIENT_WIDTH, IDLE_MESSAGE_AREA, MAIN_CAPTION, RINK_ORIGIN, SPLASH_SIZE,
                  countdown_digit_shown, game_argv, magenta_in, program_folder, rink_origin)
from runner import check, log, main
from sandbox import Sandbox
from udp_relay import UdpRelay

BOX_TITLE = "Skorvane!"
HOST_NAME = "Hana"
GUEST_NAME = "Kenji"
# A match to seven goals takes about a minute and a half; one to the time up
# three minutes and a half.
MATCH_PLAY_S = 240
MATCH_DEADLINE_S = 280


def free_udp_port():
    """A UDP port of 127.0.0.1 nobody listens on now. Another program could
    take it before the host does: the host then says it cannot listen, and
    the test fails saying so rather than hanging."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Player:
    """One of the two programs on its own display: its process, main window,
    rink origin and the windows it opens over the main window."""

    def __init__(self, sandbox, build_dir, role, name, friend_option):
        self.sandbox = sandbox
        self.role = role
        self.name = name
        self.program = program_folder(sandbox, build_dir, role)
        self.folder = os.path.dirname(self.program)
        # The name the dialog starts with, and no pause when the window is
        # left: each display has only the one program, but a box of its own
        # takes the focus now and then.
        with open(os.path.join(self.folder, "SKORVANE.INI"), "w", encoding="utf-8") as ini:
            ini.write(f"[FRIEND]\nNAME={name}\n[VIEW]\nPAUSEINACTIVE=0\n")
        self.process = sandbox.spawn(game_argv(self.program) + friend_option, log_name=role)
        splash = sandbox.wait_window(f"{name}'s splash", 15, pid=self.process.pid, size=SPLASH_SIZE)
        xinput.click(sandbox, splash, SPLASH_SIZE[0] // 2, SPLASH_SIZE[1] // 2)
        self.window = sandbox.wait_window(f"{name}'s main window", 10, pid=self.process.pid,
                                          name=MAIN_CAPTION)
        self.rink = rink_origin(sandbox, self.window)
        self._top_level = {}

    def replay(self, name="last.replay"):
        return os.path.join(self.folder, "replays", name)

    def _is_top_level(self, window):
        # Once a dialog has opened, the main window's menu bar and client
        # area may show as native child windows of their own: not dialogs.
        if window not in self._top_level:
            tree = self.sandbox.x("xwininfo", "-children", "-id", str(window))
            parent = tree.split("Parent window id:")[1].splitlines()[0] if "Parent window id:" in tree else ""
            self._top_level[window] = "(the root window)" in parent
        return self._top_level[window]

    def dialogs(self):
        """The top-level windows shown besides the main window, as
        (window, name)."""
        found = []
        for window in self.sandbox.visible_windows(self.process.pid):
            if window == self.window:
                continue
            try:
                if self._is_top_level(window):
                    found.append((window, self.sandbox.window_name(window)))
            except (IndexError, ValueError):
                continue  # gone while looked at
        return found

    def boxes(self):
        return [window for window, name in self.dialogs() if name == BOX_TITLE]

    def friend_dialog(self):
        """The Play a Friend dialog over the main window, or None."""
        return next((w for w, name in self.dialogs() if name != BOX_TITLE), None)

    def alive(self):
        return self.process.poll() is None

    def why_ended(self):
        """How the program ended and the last lines it wrote, for a failure."""
        code = self.process.poll()
        how = f"signal {-code}" if code is not None and code < 0 else f"status {code}"
        try:
            with open(os.path.join(self.sandbox.root, f"{self.role}.log"), errors="replace") as out:
                said = " | ".join(out.read().splitlines()[-8:])
        except OSError:
            said = ""
        return f"{how}; it said: {said}"


def start_both(host_box, guest_box, build_dir, relay_seed=1, while_hosting=None):
    """The host hosting on a free port, a relay to it and the guest joining
    through the relay; returns (host, guest, relay, (host's dialog, guest's
    dialog or None when it closed unseen)), the relay running. `while_hosting(host, dialog)` is called
    while the host waits, before the guest starts."""
    port = free_udp_port()
    host = Player(host_box, build_dir, "host", HOST_NAME, ["--host", str(port)])
    host_dialog = host_box.wait_for(f"{HOST_NAME}'s Play a Friend dialog", host.friend_dialog, 10)
    log(f"{HOST_NAME} hosts on port {port}")
    if while_hosting is not None:
        while_hosting(host, host_dialog)
    relay = UdpRelay(port, delay_s=0.030, loss=0.05, seed=relay_seed)
    relay.start()
    try:
        guest = Player(guest_box, build_dir, "guest", GUEST_NAME,
                       ["--join", f"127.0.0.1:{relay.port}"])
        # The guest's dialog may have come and gone between two looks: the
        # host's closing says the guest has joined as well.
        seen = {}

        def guest_dialog_or_joined():
            seen["dialog"] = seen.get("dialog") or guest.friend_dialog()
            return seen["dialog"] or host_dialog not in dict(host.dialogs())
        guest_box.wait_for(f"{GUEST_NAME}'s Play a Friend dialog", guest_dialog_or_joined, 10)
        guest_dialog = seen["dialog"]
        log(f"{GUEST_NAME} joins through the relay")
    except BaseException:
        relay.stop()
        raise
    return host, guest, relay, (host_dialog, guest_dialog)


def the_relay_holds_each_datagram_and_drops_by_its_seed(build_dir):
    """The relay itself, between two plain sockets: every datagram that
    comes through is held at least the delay, about the loss is dropped each
    way, the same seed drops the same datagrams, and it stops at once."""
    del build_dir
    count = 400

    def burst(sender, to, receiver, tag):
        """`count` datagrams one way, sent before any is read (on loopback
        they reach the relay in the order sent, so its draws fall the same
        way every run); returns the numbers that came through and
        where they came from."""
        sent = {}
        for i in range(count):
            if i and i % 50 == 0:
                time.sleep(0.01)  # paced, so that no socket's buffer overflows
            sent[i] = time.monotonic()
            sender.sendto(f"{tag}{i}".encode(), to)
        through, source = [], None
        while True:
            try:
                datagram, source = receiver.recvfrom(100)
            except socket.timeout:
                return through, source
            i = int(datagram.decode()[len(tag):])
            held = time.monotonic() - sent[i]
            check(datagram.decode().startswith(tag) and i not in through, f"{datagram!r} unexpected")
            check(held >= 0.029, f"{datagram!r} came through after {held * 1000:.1f} ms")
            through.append(i)

    def run(seed):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as host_end, \
                socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as guest_end:
            host_end.bind(("127.0.0.1", 0))
            for end in (host_end, guest_end):
                end.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
                end.settimeout(0.3)
            with UdpRelay(host_end.getsockname()[1], delay_s=0.030, loss=0.05, seed=seed) as relay:
                to_host, relayed_from = burst(guest_end, ("127.0.0.1", relay.port), host_end, "g")
                check(relayed_from is not None, "nothing reached the host")
                to_guest, _ = burst(host_end, relayed_from, guest_end, "h")
                stopping = time.monotonic()
            check(time.monotonic() - stopping < 1, "the relay took a second or more to stop")
            check(relay.failure is None, f"the relay failed: {relay.failure}")
            check(to_host == sorted(to_host) and to_guest == sorted(to_guest),
                  "the relay changed the order of datagrams held alike")
            return {"to_host": to_host, "to_guest": to_guest}

    first = run(seed=1)
    for direction, passed in first.items():
        log(f"{direction}: {count - len(passed)} of {count} dropped")
        check(5 <= count - len(passed) <= 40, f"{count - len(passed)} of {count} datagrams dropped"
                                              f" {direction}, far from 5 %")
    check(run(seed=1) == first, "the same seed dropped other datagrams")
    check(run(seed=2) != first, "another seed dropped the same datagrams")


# ---- the match in the window ------------------------------------------------

# Where each player parks the own mallet, on the own rink (rink pixels), after
# a few moves in the countdown: the host at its left wall, the guest at its
# right (which on the host's rink is the same left wall). Played headless
# (netmatch) with both parked so, the puck served toward the host comes back
# off its mallet into the guest's goal: a whole match of seven goals in a
# minute, whatever the timing of the answers, since nothing moves while the
# puck is in play.
COUNTDOWN_MOVES = ((60, 330), (180, 340), (120, 360))
PARKED = {"host": (10, 300), "guest": (230, 300)}
# The score labels on the side panel, in the client area's pixels.
TOP_SCORE = (284, 12, 37, 41)
BOTTOM_SCORE = (284, 376, 37, 41)
# "Waiting for NAME…" over the player's half of the rink, in rink pixels.
WAITING_AREA = (0, 276, 240, 34)
# Half the side of the square a parked mallet's sprite stays within: its
# radius, the sprite's edge and the place's rounding.
MALLET_REACH = 24


def client_top(player):
    """The client area's top in the main window's pixels (the menu bar above)."""
    return player.rink[1] - RINK_ORIGIN[1]


def crop(image, left, top, width, height):
    return tuple(image.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width))


def score_crops(player, image):
    """The (top, bottom) score labels' pixels of a picture of the main window."""
    top = client_top(player)
    return tuple(crop(image, area[0], top + area[1], area[2], area[3]) for area in (TOP_SCORE, BOTTOM_SCORE))


def panel_pixels(player, image, skip=None):
    """The client area's pixels around the rink (the panel with its labels),
    as {(x, y): colour} in the window's pixels, those in `skip` (x0, y0, x1,
    y1) left out."""
    top = client_top(player)
    rink = (player.rink[0], player.rink[1], player.rink[0] + 239, player.rink[1] + 399)
    found = {}
    for y in range(top, top + CLIENT_HEIGHT):
        for x in range(CLIENT_WIDTH):
            if rink[0] <= x <= rink[2] and rink[1] <= y <= rink[3]:
                continue
            if skip is not None and skip[0] <= x <= skip[2] and skip[1] <= y <= skip[3]:
                continue
            found[(x, y)] = image.pixel(x, y)
    return found


def window_rect(player, other):
    """Another window's rectangle in the main window's pixels (x0, y0, x1, y1)."""
    wx, wy, _, _ = player.sandbox.geometry(player.window)
    ox, oy, ow, oh = player.sandbox.geometry(other)
    return ox - wx, oy - wy, ox - wx + ow - 1, oy - wy + oh - 1


def still_shot(player, timeout=5):
    """A picture of the main window that two shots in a row agree on: no
    paint half done."""
    last = [None]

    def probe():
        image = screen.shot(player.sandbox, player.window)
        same = last[0] is not None and image.data == last[0].data
        last[0] = image
        return image if same else None
    return player.sandbox.wait_for(f"{player.name}'s window to stand still", probe, timeout, interval=0.1)


def box_in_rink(player, box):
    """The rectangle of a box over the main window, in the window's rink
    pixels (x0, y0, x1, y1; may reach past the rink)."""
    x0, y0, x1, y1 = window_rect(player, box)
    return x0 - player.rink[0], y0 - player.rink[1], x1 - player.rink[0], y1 - player.rink[1]


def centroid(image, rink, test, near, reach=30):
    """The centre of the pixels passing `test` within `reach` of `near` on
    the rink (rink pixels), or None; the red centre circle stays out of
    reach of the mallets' parked places."""
    x0, y0 = max(0, int(near[0]) - reach), max(0, int(near[1]) - reach)
    x1, y1 = min(239, int(near[0]) + reach), min(399, int(near[1]) + reach)
    found = image.points(rink[0] + x0, rink[1] + y0, x1 - x0 + 1, y1 - y0 + 1, test)
    if len(found) < 30:
        return None
    return (sum(p[0] for p in found) / len(found) - rink[0], sum(p[1] for p in found) / len(found) - rink[1])


def parked_mallet(role):
    """Where a player's parked mallet stands on the own rink: the pointer's
    place held by the mallet's bounds (15 to 225 across)."""
    x, y = PARKED[role]
    return min(max(x, 15), 225), y


def is_friend_blue(r, g, b):
    # The blue ring of the other mallet; the centre line's flat blue is not it.
    return b >= 110 and r <= 90 and g * 10 <= b * 7 and (r, g, b) != (2, 124, 252)


def mallet_rings(host, guest, host_image, guest_image):
    """What is wrong with the mallets' rings (empty when nothing): each
    stands where its player parked it, the guest's own in red where the
    host shows the friend's blue, the host's in blue on the guest's rink."""
    host_at, guest_at = parked_mallet("host"), parked_mallet("guest")
    host_red = centroid(host_image, host.rink, screen.is_mallet_red, host_at)
    host_blue = centroid(host_image, host.rink, is_friend_blue, (239 - guest_at[0], 399 - guest_at[1]))
    guest_red = centroid(guest_image, guest.rink, screen.is_mallet_red, guest_at)
    guest_blue = centroid(guest_image, guest.rink, is_friend_blue, (239 - host_at[0], 399 - host_at[1]))
    if None in (host_red, host_blue, guest_red, guest_blue):
        return (f"a mallet's ring is not where it was parked: host red {host_red} blue {host_blue},"
                f" guest red {guest_red} blue {guest_blue}")
    for mine, theirs, what in ((guest_red, host_blue, "the guest's own mallet"),
                               (guest_blue, host_red, "the host's mallet")):
        turned = (239 - mine[0], 399 - mine[1])
        if math.dist(turned, theirs) > 2:
            return f"{what} is at {mine} on the guest's rink, turned {turned}; the host shows it at {theirs}"
    return ""


def compare_turned_rinks(host, guest, host_image, guest_image, host_box, guest_box):
    """The guest's rink is the host's turned half a turn, pixel for pixel,
    but for the mallets' squares where they were parked (each side draws its
    own in red) and the boxes over either. Returns the number of pixels
    compared."""
    host_at, guest_at = parked_mallet("host"), parked_mallet("guest")
    mallets = (host_at, (239 - guest_at[0], 399 - guest_at[1]))

    def covered(x, y):
        for mx, my in mallets:
            if abs(x - mx) <= MALLET_REACH and abs(y - my) <= MALLET_REACH:
                return True
        tx, ty = 239 - x, 399 - y
        return (host_box[0] <= x <= host_box[2] and host_box[1] <= y <= host_box[3]) or \
            (guest_box[0] <= tx <= guest_box[2] and guest_box[1] <= ty <= guest_box[3])

    compared, differing = 0, []
    for y in range(400):
        for x in range(240):
            if covered(x, y):
                continue
            compared += 1
            shown = host_image.pixel(host.rink[0] + x, host.rink[1] + y)
            turned = guest_image.pixel(guest.rink[0] + 239 - x, guest.rink[1] + 399 - y)
            if shown != turned:
                differing.append((x, y, shown, turned))
    check(compared > 30000, f"only {compared} rink pixels were free to compare")
    check(not differing, f"{len(differing)} of {compared} rink pixels differ from the guest's turned,"
                         f" the first at {differing[:3]}")
    return compared


def waiting_shown(player):
    return magenta_in(player.sandbox, player.window, player.rink, WAITING_AREA) > 50


def idle_again(player):
    return (not player.boxes() and os.path.exists(player.replay()) and
            magenta_in(player.sandbox, player.window, player.rink, IDLE_MESSAGE_AREA) > 100)


def park(player, moves=COUNTDOWN_MOVES):
    """The player's pointer through a few places over the own rink, then
    parked: the own mallet follows it while the match runs."""
    for x, y in moves + (PARKED[player.role],):
        xinput.move(player.sandbox, player.window, player.rink[0] + x, player.rink[1] + y)


def verify(player, replay):
    env = player.sandbox.env()
    del env["DISPLAY"]
    env.pop("QT_QPA_PLATFORM", None)
    done = subprocess.run([player.program, "--verify-replay", replay], env=env,
                          capture_output=True, text=True, timeout=60)
    log("verify: " + done.stdout.replace("\n", " | ") + done.stderr.strip())
    return done


def two_programs_play_a_whole_match_over_a_lossy_relay(build_dir):
    with Sandbox("friend-host", deadline_s=MATCH_DEADLINE_S) as host_box, \
            Sandbox("friend-guest", deadline_s=MATCH_DEADLINE_S) as guest_box:
        before = {}

        def panel_before(host, dialog):
            # The game alone, as the panel shows it before the match.
            before.update(panel_pixels(host, still_shot(host), skip=window_rect(host, dialog)))
        host, guest, relay, dialogs = start_both(host_box, guest_box, build_dir, while_hosting=panel_before)
        check(len(before) > 10000, f"the dialog hides the panel: {len(before)} of its pixels seen")
        with relay:
            players = (host, guest)
            for player, dialog in zip(players, dialogs):
                player.sandbox.wait_for(f"{player.name}'s dialog to close",
                                        lambda: dialog not in dict(player.dialogs()), 20)
            began = time.monotonic()
            log("joined: the match begins")
            zero = None  # the score labels' "0", as both show it at the start
            for player in players:
                park(player)
                image = still_shot(player)
                top, bottom = score_crops(player, image)
                check(top == bottom, f"{player.name}'s score labels differ at the start")
                check(zero is None or zero == top, "the two programs show 0 - 0 differently")
                zero = top

            boxes = 0
            last = None  # the scores each side showed at the last boxes
            rings = []  # what was wrong with the mallets' rings at each box
            while True:
                check(time.monotonic() - began < MATCH_PLAY_S,
                      f"the match did not end in {MATCH_PLAY_S} s ({boxes} boxes answered)")
                for player in players:
                    check(player.alive(), f"{player.name}'s program ended during the match: {player.why_ended()}")
                if not host.boxes() and not guest.boxes():
                    if idle_again(host) and idle_again(guest):
                        break
                    time.sleep(0.05)
                    continue
                # A box opens on both, at the same tick of the match: while
                # both stand open, nothing moves and the two windows are
                # compared; then each player answers its own.
                opened = {p.role: p.sandbox.wait_for(f"{p.name}'s box", p.boxes, 10)[-1] for p in players}
                at = time.monotonic() - began
                images = {p.role: still_shot(p) for p in players}
                host_scores = score_crops(host, images["host"])
                guest_scores = score_crops(guest, images["guest"])
                check(host_scores[1] == guest_scores[0] and host_scores[0] == guest_scores[1],
                      f"box {boxes + 1}: the host's scores are not the guest's turned round")
                compared = compare_turned_rinks(host, guest, images["host"], images["guest"],
                                                box_in_rink(host, opened["host"]),
                                                box_in_rink(guest, opened["guest"]))
                rings.append(mallet_rings(host, guest, images["host"], images["guest"]))
                last = host_scores
                boxes += 1
                log(f"box {boxes} at {at:.1f} s: both show one score; {compared} rink pixels turned alike")
                if boxes <= 2:
                    # The first box is answered by the host first, the second
                    # by the guest: the one who answered waits for the friend,
                    # the notice over the own half of the rink, while the
                    # friend's box stays open.
                    first, second = (host, guest) if boxes == 1 else (guest, host)
                    xinput.key(first.sandbox, opened[first.role], "Return")
                    first.sandbox.wait_for(f"{first.name}'s notice of waiting for {second.name}",
                                           lambda: waiting_shown(first), 5)
                    check(opened[second.role] in second.boxes(), f"{second.name}'s box closed by itself")
                    check(not countdown_digit_shown(first.sandbox, first.window, first.rink),
                          f"{first.name}'s countdown began before {second.name} closed the box")
                    log(f"{first.name} waits for {second.name}")
                for player in players:
                    if opened[player.role] in player.boxes():
                        xinput.key(player.sandbox, opened[player.role], "Return")
                for player in players:
                    box = opened[player.role]
                    player.sandbox.wait_for(f"{player.name}'s box to close",
                                            lambda: box not in player.sandbox.visible_windows(player.process.pid), 5)
            log(f"the match ended after {time.monotonic() - began:.1f} s and {boxes} boxes;"
                f" the relay: {relay.summary()}")
            check(relay.failure is None, f"the relay failed: {relay.failure}")
            check(relay.counts["to_host"]["dropped"] > 0 and relay.counts["to_guest"]["dropped"] > 0,
                  f"the relay dropped nothing one way: {relay.summary()}")
            check(boxes >= 2 and last is not None, f"only {boxes} boxes in a whole match")
            # The mallets in each side's colours at every box the match went
            # on after. At the box that ends it the own mallet may show cut
            # (the rink beneath the waiting notice, put back after the last
            # goal's box, is not drawn over again once the match is over).
            wrong = [(i + 1, why) for i, why in enumerate(rings[:-1]) if why]
            check(not wrong, f"at box {wrong[0][0] if wrong else 0}: {wrong[0][1] if wrong else ''}")
            if rings[-1]:
                log(f"at the last box: {rings[-1]}")
            # Back at the game alone: the panel as before the match, on both.
            for player in players:
                after = panel_pixels(player, still_shot(player))
                changed = [at for at, colour in before.items() if after[at] != colour]
                check(not changed, f"{player.name}'s panel is not as before the match at {len(changed)}"
                                   f" pixels, the first {changed[:3]}")

        # The same replay on both, each side knowing which it played.
        with open(host.replay(), "rb") as kept:
            host_replay = kept.read()
        with open(guest.replay(), "rb") as kept:
            guest_replay = kept.read()
        check(host_replay == guest_replay, "the two programs kept different replays")
        for player in players:
            with open(player.replay("last.replay.side")) as side:
                check(side.read() == player.role + "\n",
                      f"{player.name}'s last.replay.side does not say {player.role}")
        done = verify(host, host.replay())
        check(done.returncode == 0 and "PROVED" in done.stdout,
              f"--verify-replay ended with {done.returncode}: {done.stdout}")
        check(f"host {HOST_NAME}" in done.stdout and f"guest {GUEST_NAME}" in done.stdout,
              "the replay does not name both players")
        score = [line for line in done.stdout.splitlines() if line.strip().startswith("score ")]
        check(score, "the proof names no score")
        mine, theirs = (int(v) for v in score[0].split()[1::2])
        log(f"proved: {HOST_NAME} {mine} - {theirs} {GUEST_NAME}")
        check(max(mine, theirs) == 7 or "ended by time" in done.stdout,
              "the match ended neither at 7 goals nor at the time up")
        # The labels read at the last box are the score proved: the host's
        # own at the bottom (the guest's at its top, compared above).
        check((last[1] == zero) == (mine == 0) and (last[0] == zero) == (theirs == 0),
              f"the labels at the end do not show {mine} - {theirs}")
        check((last[0] == last[1]) == (mine == theirs), f"the labels at the end do not show {mine} - {theirs}")


def killing_one_program_mid_match_ends_it_for_the_other_within_12_s(build_dir):
    with Sandbox("friend-kill-host", deadline_s=90) as host_box, \
            Sandbox("friend-kill-guest", deadline_s=90) as guest_box:
        host, guest, relay, dialogs = start_both(host_box, guest_box, build_dir)
        with relay:
            for player, dialog in zip((host, guest), dialogs):
                player.sandbox.wait_for(f"{player.name}'s dialog to close",
                                        lambda: dialog not in dict(player.dialogs()), 20)
                park(player)
            # The match runs: the countdown's digits show on both (no goal
            # can fall before the serve).
            for player in (host, guest):
                player.sandbox.wait_for(f"{player.name}'s countdown",
                                        lambda: countdown_digit_shown(player.sandbox, player.window, player.rink), 10)
            check(not host.boxes() and not guest.boxes(), "a box opened in the countdown")
            Sandbox.stop(guest.process)  # SIGKILL to its process group, reaped
            killed = time.monotonic()
            log(f"{GUEST_NAME}'s program killed in the countdown")
            # The host's player moves the mallet on meanwhile; the host
            # waits for its friend, saying so over the rink, then ends.
            stop = [0]
            waited = []

            def ended_box():
                boxes = host.boxes()
                if not boxes:
                    x, y = COUNTDOWN_MOVES[stop[0] % len(COUNTDOWN_MOVES)]
                    stop[0] += 1
                    xinput.move(host.sandbox, host.window, host.rink[0] + x, host.rink[1] + y)
                    if not waited and waiting_shown(host):
                        waited.append(time.monotonic() - killed)
                return boxes
            box = host.sandbox.wait_for("the host's box saying the match has ended", ended_box, 12)[-1]
            log(f"the host's box opened {time.monotonic() - killed:.1f} s after the kill")
            check(waited, f"{HOST_NAME} never said it waits for {GUEST_NAME}")
            log(f"{HOST_NAME} waited for {GUEST_NAME} from {waited[0]:.1f} s after the kill")
            check(host.alive(), f"{HOST_NAME}'s program ended")
            xinput.key(host.sandbox, box, "Return")
            host.sandbox.wait_for("the box to close", lambda: not host.boxes(), 5)
            host.sandbox.wait_for(
                "the idle rink of the single-player game",
                lambda: magenta_in(host.sandbox, host.window, host.rink, IDLE_MESSAGE_AREA) > 100, 10)
            check(host.alive() and not host.boxes(), f"{HOST_NAME}'s program is not back at the idle rink")
            log(f"{HOST_NAME} is back at the idle rink {time.monotonic() - killed:.1f} s after the kill")
        # What was played is kept, on the host's side, and proves.
        check(os.path.exists(host.replay()), "the host kept no replay of the match")
        with open(host.replay("last.replay.side")) as side:
            check(side.read() == "host\n", "last.replay.side does not say host")
        done = verify(host, host.replay())
        check(done.returncode == 0 and "PROVED" in done.stdout,
              f"--verify-replay ended with {done.returncode}: {done.stdout}")


CASES = {
    "the_relay_holds_each_datagram_and_drops_by_its_seed": the_relay_holds_each_datagram_and_drops_by_its_seed,
    "two_programs_play_a_whole_match_over_a_lossy_relay": two_programs_play_a_whole_match_over_a_lossy_relay,
    "killing_one_program_mid_match_ends_it_for_the_other_within_12_s":
        killing_one_program_mid_match_ends_it_for_the_other_within_12_s,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

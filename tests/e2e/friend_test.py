#!/usr/bin/env python3
"""Two real programs meet over the network: a host (`--host PORT`) and a
guest (`--join 127.0.0.1:PORT`), each on an Xvfb display of its own (a
pointer each), each with a program folder of its own (its own records,
settings and replays), the player's name written beforehand in its settings.
The guest joins through a relay that holds every datagram 30 ms each way and
drops 5 % of them, drawn from a fixed seed.

Both start straight into Play a Friend: the dialog opens over the main
window once the splash is clicked away, the host waiting, the guest
connecting through the relay; once joined, each dialog closes and a box of
the game's opens over each window."""

import os
import socket
import time

import xinput
from game import MAIN_CAPTION, SPLASH_SIZE, game_argv, program_folder, rink_origin
from runner import check, log, main
from sandbox import Sandbox
from udp_relay import UdpRelay

BOX_TITLE = "Skorvane!"
HOST_NAME = "Hana"
GUEST_NAME = "Kenji"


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

    def __init__(self, sandbox, build_dir, folder, name, friend_option):
        self.sandbox = sandbox
        self.name = name
        self.program = program_folder(sandbox, build_dir, folder)
        self.folder = os.path.dirname(self.program)
        # The name the dialog starts with, and no pause when the window is
        # left: each display has only the one program, but a box of its own
        # takes the focus now and then.
        with open(os.path.join(self.folder, "SKORVANE.INI"), "w", encoding="utf-8") as ini:
            ini.write(f"[FRIEND]\nNAME={name}\n[VIEW]\nPAUSEINACTIVE=0\n")
        self.process = sandbox.spawn(game_argv(self.program) + friend_option, log_name=folder)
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

    def wait_for_dialog(self, timeout):
        """The Play a Friend dialog over the main window."""
        found = self.sandbox.wait_for(
            f"{self.name}'s Play a Friend dialog",
            lambda: [w for w, name in self.dialogs() if name != BOX_TITLE], timeout)
        return found[0]

    def alive(self):
        return self.process.poll() is None


def start_both(host_box, guest_box, build_dir, relay_seed=1):
    """The host hosting on a free port, a relay to it and the guest joining
    through the relay; returns (host, guest, relay), the relay running."""
    port = free_udp_port()
    host = Player(host_box, build_dir, "host", HOST_NAME, ["--host", str(port)])
    host_dialog = host.wait_for_dialog(10)
    log(f"{HOST_NAME} hosts on port {port}")
    relay = UdpRelay(port, delay_s=0.030, loss=0.05, seed=relay_seed)
    relay.start()
    try:
        guest = Player(guest_box, build_dir, "guest", GUEST_NAME,
                       ["--join", f"127.0.0.1:{relay.port}"])
        guest_dialog = guest.wait_for_dialog(10)
        log(f"{GUEST_NAME} joins through the relay")
    except BaseException:
        relay.stop()
        raise
    return host, guest, relay, (host_dialog, guest_dialog)


def both_reach_the_joined_box_over_a_lossy_relay(build_dir):
    with Sandbox("friend-host", deadline_s=90) as host_box, \
            Sandbox("friend-guest", deadline_s=90) as guest_box:
        host, guest, relay, dialogs = start_both(host_box, guest_box, build_dir)
        with relay:
            started = time.monotonic()
            for player, dialog in zip((host, guest), dialogs):
                box = player.sandbox.wait_for(
                    f"{player.name}'s dialog to close and a box of the game's to open",
                    lambda: dialog not in dict(player.dialogs()) and player.boxes(), 20)
                log(f"{player.name}: the dialog closed and a box opened"
                    f" {time.monotonic() - started:.1f} s after the guest's start")
                check(player.alive(), f"{player.name}'s program ended")
            check(relay.failure is None, f"the relay failed: {relay.failure}")
            heard = relay.counts
            check(heard["to_host"]["sent"] > 0 and heard["to_guest"]["sent"] > 0,
                  f"the relay passed nothing one way: {relay.summary()}")
            # Answered, each box closes and the program goes on.
            for player in (host, guest):
                for box in player.boxes():
                    xinput.key(player.sandbox, box, "Return")
                player.sandbox.wait_for(f"{player.name}'s box to close", lambda: not player.boxes(), 10)
                check(player.alive(), f"{player.name}'s program ended after its box")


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


CASES = {
    "the_relay_holds_each_datagram_and_drops_by_its_seed": the_relay_holds_each_datagram_and_drops_by_its_seed,
    "both_reach_the_joined_box_over_a_lossy_relay": both_reach_the_joined_box_over_a_lossy_relay,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))

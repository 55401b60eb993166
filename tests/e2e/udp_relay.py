"""A lossy, slow UDP relay on localhost between a joining program and a
host: what the joining side sends to the relay's port goes on to the host's
port, what the host answers goes back to the joining side, every datagram
held for a fixed delay and some dropped, each drop drawn from a seeded random
source (random.Random(seed)): the same datagrams in the same order meet the
same fate.

The relay runs on a thread of its own: one non-blocking socket, a heap of the
datagrams due, and a wake-up pipe so that stop() ends it at once. It never
blocks the test and never raises into it; what it could not send is counted.
"""

import heapq
import itertools
import os
import random
import select
import socket
import threading
import time

from runner import log


class UdpRelay:
    """Listens on a free port of 127.0.0.1 and relays between the first
    address heard from that is not the host (the joining side) and the host's
    port, `delay_s` each way, `loss` (0..1) of the datagrams dropped."""

    def __init__(self, host_port, delay_s=0.030, loss=0.05, seed=1):
        self.host = ("127.0.0.1", host_port)
        self.delay_s = delay_s
        self.loss = loss
        self._random = random.Random(seed)
        self._socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        # Room for a burst: a datagram the kernel drops for a full buffer is
        # a loss the seed did not draw.
        self._socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
        self._socket.bind(("127.0.0.1", 0))
        self._socket.setblocking(False)
        self.port = self._socket.getsockname()[1]
        self._wake_read, self._wake_write = os.pipe()
        os.set_blocking(self._wake_read, False)
        os.set_blocking(self._wake_write, False)
        self._due = []  # (when, order, datagram, to, direction)
        self._order = itertools.count()
        self._guest = None
        self._stopping = False
        self._thread = None
        self.lock = threading.Lock()
        # Datagrams per direction: heard, dropped, sent, not sendable.
        self.counts = {direction: {"heard": 0, "dropped": 0, "sent": 0, "failed": 0}
                       for direction in ("to_host", "to_guest")}
        self.failure = None

    # ---- lifetime -----------------------------------------------------------

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, exc_type, exc, tb):
        self.stop()
        return False

    def start(self):
        if self._thread is not None:
            return
        self._thread = threading.Thread(target=self._run, name="udp-relay", daemon=True)
        self._thread.start()
        log(f"UDP relay on 127.0.0.1:{self.port} to port {self.host[1]},"
            f" {self.delay_s * 1000:g} ms each way, {self.loss * 100:g} % dropped")

    def stop(self):
        """Ends the thread (what is still due is dropped) and closes the
        sockets; safe to call more than once."""
        if self._thread is None:
            return
        self._stopping = True
        try:
            os.write(self._wake_write, b"x")
        except OSError:
            pass
        self._thread.join(timeout=5)
        self._thread = None
        self._socket.close()
        os.close(self._wake_read)
        os.close(self._wake_write)
        log(f"UDP relay stopped: {self.summary()}")

    def summary(self):
        with self.lock:
            return ", ".join(f"{direction} " + " ".join(f"{k}={v}" for k, v in counts.items())
                             for direction, counts in self.counts.items())

    # ---- the thread ---------------------------------------------------------

    def _run(self):
        try:
            while not self._stopping:
                now = time.monotonic()
                self._send_due(now)
                timeout = 0.05
                if self._due:
                    timeout = max(0.0, min(timeout, self._due[0][0] - now))
                readable, _, _ = select.select([self._socket, self._wake_read], [], [], timeout)
                if self._wake_read in readable:
                    break
                if self._socket in readable:
                    self._receive(time.monotonic())
        except Exception as error:  # kept for the test to report, never raised on this thread
            self.failure = repr(error)
            log(f"UDP relay failed: {error!r}")

    def _receive(self, now):
        # Everything waiting, then back to the heap: a burst never starves it.
        while True:
            try:
                datagram, source = self._socket.recvfrom(65536)
            except (BlockingIOError, InterruptedError):
                return
            except ConnectionRefusedError:
                # An ICMP "port unreachable" from an earlier send (a program
                # gone): nothing to read, the relay goes on.
                continue
            if source == self.host:
                if self._guest is None:
                    continue  # nobody to hand it to yet
                direction, to = "to_guest", self._guest
            else:
                if self._guest is None:
                    self._guest = source
                if source != self._guest:
                    continue  # only the one joining side is relayed
                direction, to = "to_host", self.host
            with self.lock:
                counts = self.counts[direction]
                counts["heard"] += 1
                if self._random.random() < self.loss:
                    counts["dropped"] += 1
                    continue
            heapq.heappush(self._due, (now + self.delay_s, next(self._order), datagram, to, direction))

    def _send_due(self, now):
        while self._due and self._due[0][0] <= now:
            _, _, datagram, to, direction = heapq.heappop(self._due)
            try:
                self._socket.sendto(datagram, to)
                outcome = "sent"
            except (BlockingIOError, InterruptedError, ConnectionRefusedError, OSError):
                # A full buffer or a program gone: the datagram is lost, as
                # on a real network.
                outcome = "failed"
            with self.lock:
                self.counts[direction][outcome] += 1

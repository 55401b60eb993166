"""A player that watches the rink and plays: it reads the rink straight from
the X server (XGetImage through libX11), finds the puck by its colours, and
moves the pointer through XTest (libXtst) to hit the puck toward the
opponent's goal at the top. Both go through one connection of its own, far
faster than a screenshot or an xdotool per look.

The way it plays: while the puck is in or coming into the player's half it
shadows the puck's path on a guard line in front of the goal, steps in to
hit it when it is near or slow, and otherwise waits on the guard spot
leaning toward the puck's side. The pointer moves at most a hand's speed."""

import ctypes
import ctypes.util
import math
import time

from runner import check

RINK_WIDTH, RINK_HEIGHT = 240, 400
CENTRE_LINE = RINK_HEIGHT / 2
GOAL_MOUTH_X = RINK_WIDTH / 2
# Where the game holds the player's mallet, in rink pixels.
PLAYER_X = (15, 225)
PLAYER_Y = (225.5, 385)
# The puck's centre stays this far from the side walls.
PUCK_X = (10, 230)

GUARD_Y = 355        # the guard line in front of the player's goal
REACH = 70           # how near the puck must be to step in
STRIKE_DEPTH = 14    # how far past the puck's centre a hit aims
SLOW_PUCK = 120      # below this speed (px/s) it goes for the puck anywhere in its half
MAX_SPEED = 1600     # pointer pixels per second
SAMPLE_STEP = 3      # every third pixel of every third row is looked at
IDLE_BAND = (0, 122, 240, 26)  # the top of the idle message, above the countdown's digits


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]  # the rest is not read


def _libraries():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]
    return x11, xtst


def is_puck(r, g, b):
    # The puck's dark face: a near-neutral grey with a touch of blue. The
    # rink's dots are bluer, the mallets' rings red or blue, their hubs lighter.
    return 0x2A <= r <= 0x40 and 0 <= g - r <= 4 and 5 <= b - r <= 12


class Tracker:
    """Sees the rink at `rink_on_screen` (its top-left corner on the screen)
    and moves the pointer over it."""

    def __init__(self, display, rink_on_screen):
        self.x11, self.xtst = _libraries()
        self.connection = self.x11.XOpenDisplay(display.encode())
        check(self.connection, f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.connection)
        self.left, self.top = rink_on_screen
        self.pointer = (GOAL_MOUTH_X, GUARD_Y)
        self.seen = []  # (time, x, y) of the puck, one entry per place it took
        self.last_seen_at = None
        self.pixels = b""
        self.stride = 0

    def close(self):
        if self.connection:
            self.x11.XCloseDisplay(self.connection)
            self.connection = None

    # ---- seeing ---------------------------------------------------------

    def grab(self):
        """Reads the rink's pixels as the screen shows them now."""
        image = self.x11.XGetImage(self.connection, self.root, self.left, self.top, RINK_WIDTH,
                                   RINK_HEIGHT, 0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        check(image, "XGetImage failed")
        try:
            check(image.contents.bits_per_pixel == 32, "the screen is not 32 bits a pixel")
            self.stride = image.contents.bytes_per_line
            self.pixels = ctypes.string_at(image.contents.data, self.stride * RINK_HEIGHT)
        finally:
            self.x11.XFree(image.contents.data)
            self.x11.XFree(image)

    def colour(self, x, y):
        i = y * self.stride + x * 4  # blue, green, red, pad
        return self.pixels[i + 2], self.pixels[i + 1], self.pixels[i]

    def find_puck(self):
        """The puck's centre in rink pixels, or None when it is not on the
        rink: the middle of the puck-coloured samples of the largest group."""
        hits = []
        pixels, stride = self.pixels, self.stride
        for y in range(4, RINK_HEIGHT - 4, SAMPLE_STEP):
            row = y * stride
            reds = pixels[row + 2:row + RINK_WIDTH * 4:4 * SAMPLE_STEP]
            for k, r in enumerate(reds):
                if 0x2A <= r <= 0x40:
                    i = row + k * SAMPLE_STEP * 4
                    if is_puck(r, pixels[i + 1], pixels[i]):
                        hits.append((k * SAMPLE_STEP, y))
        if len(hits) < 3:
            return None
        # The samples within a puck's width of their median: stray pixels
        # elsewhere do not pull the centre away.
        mx = sorted(h[0] for h in hits)[len(hits) // 2]
        my = sorted(h[1] for h in hits)[len(hits) // 2]
        near = [h for h in hits if abs(h[0] - mx) <= 12 and abs(h[1] - my) <= 12]
        if len(near) < 3:
            return None
        return (sum(h[0] for h in near) / len(near), sum(h[1] for h in near) / len(near))

    def magenta_in(self, area):
        left, top, width, height = area
        count = 0
        for y in range(top, top + height, 2):
            row = y * self.stride
            for x in range(left, left + width, 2):
                i = row + x * 4
                if self.pixels[i + 2] == 255 and self.pixels[i + 1] == 0 and self.pixels[i] == 255:
                    count += 1
        return count

    def idle_message_shown(self):
        return self.magenta_in(IDLE_BAND) > 25

    # ---- moving -----------------------------------------------------------

    def move_to(self, x, y):
        """Puts the pointer on rink pixel (x, y) at once."""
        self.pointer = (x, y)
        self.xtst.XTestFakeMotionEvent(self.connection, -1, self.left + int(round(x)),
                                       self.top + int(round(y)), 0)
        self.x11.XFlush(self.connection)

    def forget(self):
        self.seen = []

    def velocity(self, now):
        """The puck's speed (px/s) over the last tenth of a second or so."""
        if len(self.seen) < 2:
            return 0.0, 0.0
        t1, x1, y1 = self.seen[-1]
        older = [s for s in self.seen[:-1] if t1 - s[0] >= 0.08]
        t0, x0, y0 = older[-1] if older else self.seen[0]
        if t1 - t0 < 0.03 or now - t1 > 0.3:
            return 0.0, 0.0
        return (x1 - x0) / (t1 - t0), (y1 - y0) / (t1 - t0)

    def choose_aim(self, px, py, vx, vy):
        speed = math.hypot(vx, vy)
        in_my_half = py >= CENTRE_LINE
        coming = vy > 0 and py > CENTRE_LINE - 80
        if not in_my_half and not coming:
            return GOAL_MOUTH_X + (px - GOAL_MOUTH_X) * 0.3, GUARD_Y
        ox, oy = self.pointer
        gap = math.hypot(px - ox, py - oy)
        if in_my_half and (gap < REACH or speed < SLOW_PUCK):
            if oy > py + 5 or py > PLAYER_Y[1] - 10:
                dx, dy = GOAL_MOUTH_X - px, 0 - py
                length = max(math.hypot(dx, dy), 1.0)
                return px + dx / length * STRIKE_DEPTH, py + dy / length * STRIKE_DEPTH
            side = -1 if ox < px else 1
            return px + side * 30, py + 35
        if vy > 0:
            return crossing_x(px, py, vx, vy, GUARD_Y), GUARD_Y
        return px, GUARD_Y

    def play(self, dt):
        """One look and one move; `dt` the time since the last move. Returns
        the puck's place, or None when it was not seen."""
        self.grab()
        now = time.monotonic()
        puck = self.find_puck()
        if puck is None:
            aim = (GOAL_MOUTH_X, GUARD_Y)
        else:
            self.last_seen_at = now
            if not self.seen or self.seen[-1][1:] != puck:
                self.seen.append((now, puck[0], puck[1]))
                del self.seen[:-30]
            vx, vy = self.velocity(now)
            aim = self.choose_aim(puck[0], puck[1], vx, vy)
        ax = min(max(aim[0], PLAYER_X[0]), PLAYER_X[1])
        ay = min(max(aim[1], PLAYER_Y[0]), PLAYER_Y[1])
        ox, oy = self.pointer
        dx, dy = ax - ox, ay - oy
        distance = math.hypot(dx, dy)
        step = MAX_SPEED * min(max(dt, 0.005), 0.05)
        if distance > step:
            dx, dy = dx * step / distance, dy * step / distance
        self.move_to(ox + dx, oy + dy)
        return puck


def crossing_x(x, y, vx, vy, line_y):
    """Where a puck moving from (x, y) with (vx, vy), vy > 0, crosses the line
    y = line_y, folded back between the side walls."""
    cx = x + vx * (line_y - y) / vy
    low, span = PUCK_X[0], PUCK_X[1] - PUCK_X[0]
    u = math.fmod(cx - low, 2 * span)
    if u < 0:
        u += 2 * span
    return low + (u if u <= span else 2 * span - u)

"""Shared pieces of the end-to-end tests: a private X server, the game in a
private folder with its own runtime and home folders, real X input through
xdotool, and screenshots read back as pixels.

Every process started here is started in its own process group and is
killed with it when the session ends, also when a check fails or the test is
interrupted; each child also dies with the test process itself.
"""

import ctypes
import ctypes.util
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Layout of the main window: the client area is 333 x 446 below the menu bar,
# and the rink (240 x 400) stands at (40, 16) in it.
CLIENT_WIDTH = 333
CLIENT_HEIGHT = 446
RINK_ORIGIN = (40, 16)
RINK_SIZE = (240, 400)
SPLASH_SIZE = (235, 140)
MAIN_CAPTION = "Skorvane! Ver.1.99d"
SOUNDS = ("MeetWall.WAV", "Hit.WAV", "Smash.WAV", "GoalDrop.WAV")
# The game's random source is seeded with this in every test, so that the
# opponent plays the same way each run: what a run sees depends only on the
# input, not on the clock. The pace still varies with the machine's load.
# SKORVANE_E2E_SEED runs the tests with another seed.
GAME_SEED = int(os.environ.get("SKORVANE_E2E_SEED", "1"))
IDLE_MESSAGE_AREA = (0, 120, 241, 37)  # "Left Crick && Start!", in rink pixels
DIGIT_AREA = (52, 150, 117, 89)  # the countdown's digits, in rink pixels

# A test never runs longer than this; the alarm turns into a failure with the
# usual cleanup, well inside CTest's own timeout.
TEST_DEADLINE_S = 80


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", file=sys.stderr, flush=True)


_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Runs in the child between fork and exec: if the test process dies, so does
    # the child (SIGKILL from the kernel), and it leads its own process group.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


class Session:
    """One test's world: temp folders, an Xvfb server and the processes on it."""

    def __init__(self, name, deadline_s=TEST_DEADLINE_S):
        self.name = name
        self.deadline_s = deadline_s
        self.root = tempfile.mkdtemp(prefix=f"skorvane-e2e-{name}-")
        self.runtime = os.path.join(self.root, "runtime")
        self.home = os.path.join(self.root, "home")
        self.stubs = os.path.join(self.root, "stubs")
        for folder in (self.runtime, self.home, self.stubs):
            os.makedirs(folder)
        os.chmod(self.runtime, 0o700)
        self.processes = []
        self.display = None
        self.xvfb = None
        self._old_alarm = None

    # ---- lifetime ---------------------------------------------------------

    def __enter__(self):
        def on_alarm(signum, frame):
            raise Failure(f"ran longer than {self.deadline_s:g} s")

        def on_term(signum, frame):
            raise Failure(f"stopped by signal {signum}")

        self._old_alarm = signal.signal(signal.SIGALRM, on_alarm)
        signal.signal(signal.SIGTERM, on_term)
        signal.alarm(int(math.ceil(self.deadline_s)))
        self._start_xvfb()
        return self

    def __exit__(self, exc_type, exc, tb):
        signal.alarm(0)
        for process in reversed(self.processes):
            self._stop(process)
        if self.xvfb is not None:
            self._stop(self.xvfb)
        if exc_type is None or os.environ.get("SKORVANE_E2E_KEEP") is None:
            shutil.rmtree(self.root, ignore_errors=True)
        else:
            log(f"kept {self.root}")
        return False

    @staticmethod
    def _stop(process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass

    def _start_xvfb(self):
        # -displayfd: the server picks a free display itself and writes its
        # number once it accepts clients.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_die_with_parent)
        os.close(write_end)
        digits = b""
        deadline = time.monotonic() + 15
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while time.monotonic() < deadline:
                chunk = pipe.read(16)
                if not chunk:
                    break
                digits += chunk
                if digits.endswith(b"\n"):
                    break
        check(digits.strip().isdigit(), "Xvfb did not report a display")
        self.display = ":" + digits.decode().strip()
        log(f"Xvfb on {self.display}")

    # ---- the environment of the programs ----------------------------------

    def env(self, path_first=None):
        path = os.environ.get("PATH", "/usr/bin:/bin")
        if path_first:
            path = path_first + os.pathsep + path
        env = {
            "PATH": path,
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "TMPDIR": self.root,
            "DISPLAY": self.display,
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        }
        return env

    def run(self, argv, **kwargs):
        kwargs.setdefault("env", self.env())
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        return subprocess.run(argv, timeout=20, **kwargs)

    def x(self, *argv):
        """An X client command on this display, its output as text."""
        done = self.run(list(argv), stdout=subprocess.PIPE)
        return done.stdout.decode(errors="replace")

    def spawn(self, argv, cwd=None, env=None, log_name="program"):
        out = open(os.path.join(self.root, f"{log_name}.log"), "ab")
        process = subprocess.Popen(
            argv, cwd=cwd or self.home, env=env or self.env(), stdin=subprocess.DEVNULL,
            stdout=out, stderr=subprocess.STDOUT, start_new_session=True,
            preexec_fn=_die_with_parent)
        out.close()
        self.processes.append(process)
        return process

    # ---- the game -----------------------------------------------------------

    def program_folder(self, build_dir, name="game"):
        """The built program with its sounds and help page, copied to a folder
        of this test's own, so that its records file is private to the test."""
        folder = os.path.join(self.root, name)
        os.makedirs(folder)
        ui = os.path.join(build_dir, "ui")
        for file in ("skorvane",) + SOUNDS + ("help.html",):
            source = os.path.join(ui, file)
            check(os.path.isfile(source), f"missing from the build tree: {source}")
            shutil.copy2(source, folder)
        return os.path.join(folder, "skorvane")

    # ---- windows ------------------------------------------------------------

    def visible_windows(self, pid=None):
        argv = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            argv += ["--pid", str(pid)]
        argv += ["--name", ""]
        windows = [int(w) for w in self.x(*argv).split()]
        # The root window is listed too; it is nobody's window.
        root = self.x("xwininfo", "-root").split("Window id:")[1].split()[0]
        return [w for w in windows if w != int(root, 16)]

    def window_name(self, window):
        return self.x("xdotool", "getwindowname", str(window)).rstrip("\n")

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        info = self.x("xwininfo", "-id", str(window))
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def wait_for(self, what, probe, timeout, interval=0.05):
        deadline = time.monotonic() + timeout
        while True:
            found = probe()
            if found:
                return found
            if time.monotonic() >= deadline:
                raise Failure(f"timed out after {timeout} s waiting for {what}")
            time.sleep(interval)

    def wait_window(self, what, timeout, pid=None, name=None, size=None):
        def probe():
            for window in self.visible_windows(pid):
                if name is not None and self.window_name(window) != name:
                    continue
                if size is not None and self.geometry(window)[2:] != size:
                    continue
                return window
            return None
        return self.wait_for(what, probe, timeout)

    def rink_origin(self, window):
        """The rink's top-left corner in the window's own pixels: the client
        area sits below the menu bar, at the bottom of the window."""
        _, _, width, height = self.geometry(window)
        check(width == CLIENT_WIDTH, f"main window is {width} wide, not {CLIENT_WIDTH}")
        menu = height - CLIENT_HEIGHT
        check(10 <= menu <= 40, f"main window height {height} leaves no room for a menu bar")
        return RINK_ORIGIN[0], menu + RINK_ORIGIN[1]

    # ---- input ------------------------------------------------------------

    def move(self, window, x, y):
        self.x("xdotool", "mousemove", "--window", str(window), str(x), str(y))

    def click(self, window, x, y, button=1):
        self.move(window, x, y)
        self.x("xdotool", "click", str(button))

    def key(self, window, *keys):
        self.x("xdotool", "windowfocus", "--sync", str(window))
        self.x("xdotool", "key", "--clearmodifiers", *keys)

    def request_close(self, window):
        """Ask the window to close the way a window manager does when its close
        box is clicked: a WM_DELETE_WINDOW client message."""
        send_delete_window(self.display, window)

    # ---- screenshots --------------------------------------------------------

    def _grab(self, window, out):
        """The screen as it shows, cut to the window: reading a window by
        itself can return stale pixels where Qt keeps native child windows."""
        argv = ["import", "-window", "root", "-depth", "8"]
        if window is not None:
            x, y, width, height = self.geometry(window)
            argv += ["-crop", f"{width}x{height}+{x}+{y}", "+repage"]
        return self.run(argv + [out], stdout=subprocess.PIPE)

    def shot(self, window=None):
        target = "root" if window is None else str(window)
        done = self._grab(window, "ppm:-")
        check(done.returncode == 0, f"import failed for window {target}")
        keep = os.environ.get("SKORVANE_E2E_SHOTS")  # a folder to keep every picture in, when debugging
        if keep:
            os.makedirs(keep, exist_ok=True)
            self._shots = getattr(self, "_shots", 0) + 1
            with open(os.path.join(keep, f"{self.name}-{self._shots:04d}.ppm"), "wb") as out:
                out.write(done.stdout)
        return Image.from_ppm(done.stdout)

    def save_png(self, window, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self._grab(window, path)


def game_argv(program, seed=GAME_SEED):
    """The command line of the game under test: seeded, so that it plays the
    same way every run."""
    return [program, "--seed", str(seed)]


def start_game(session, build_dir, program=None, cwd=None, env=None, seed=GAME_SEED):
    """Starts the game, clicks its splash away, waits until the main window
    shows the idle rink and returns (process, main window, rink origin in the
    window's pixels)."""
    program = program or session.program_folder(build_dir)
    game = session.spawn(game_argv(program, seed), cwd=cwd, env=env)
    splash = session.wait_window("the splash window", 15, pid=game.pid, size=SPLASH_SIZE)
    session.click(splash, SPLASH_SIZE[0] // 2, SPLASH_SIZE[1] // 2)
    window = session.wait_window("the main window", 10, pid=game.pid, name=MAIN_CAPTION)
    rink = session.rink_origin(window)

    # The first frames of a freshly mapped window may still be blank: wait for
    # the idle message drawn over the rink.
    session.wait_for("the idle rink to be drawn",
                     lambda: magenta_in(session, window, rink, IDLE_MESSAGE_AREA) > 100, 10)
    return game, window, rink


def magenta_in(session, window, rink, area):
    """How many magenta pixels an area of the rink (rink pixels) shows."""
    left, top, width, height = area
    image = session.shot(window)
    return len(image.points(rink[0] + left, rink[1] + top, width, height, is_magenta))


def countdown_digit_shown(session, window, rink):
    return magenta_in(session, window, rink, DIGIT_AREA) > 50


def other_windows(session, game, main_window):
    """The game's visible windows besides its main window: a message box, a
    dialog or an open menu."""
    return [w for w in session.visible_windows(game.pid) if w != main_window]


class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @classmethod
    def from_ppm(cls, blob):
        fields = []
        position = 0
        while len(fields) < 4:
            while blob[position:position + 1].isspace():
                position += 1
            if blob[position:position + 1] == b"#":
                position = blob.index(b"\n", position) + 1
                continue
            end = position
            while not blob[end:end + 1].isspace():
                end += 1
            fields.append(blob[position:end])
            position = end
        position += 1
        check(fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, blob[position:position + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def points(self, left, top, width, height, test):
        """The (x, y) in the rectangle whose colour passes `test`."""
        found = []
        for y in range(max(0, top), min(self.height, top + height)):
            row = y * self.width
            for x in range(max(0, left), min(self.width, left + width)):
                i = (row + x) * 3
                if test(self.data[i], self.data[i + 1], self.data[i + 2]):
                    found.append((x, y))
        return found


def is_magenta(r, g, b):
    return r == 255 and g == 0 and b == 255


def is_mallet_red(r, g, b):
    # The red ring of the player's mallet, not the pale red rink lines.
    return r >= 140 and g <= 90 and b <= 90


def send_delete_window(display, window):
    """XSendEvent of WM_PROTOCOLS / WM_DELETE_WINDOW through libX11."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    connection = x11.XOpenDisplay(display.encode())
    check(connection, f"cannot open display {display}")
    try:
        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.send_event = 1
        event.client.display = connection
        event.client.window = window
        event.client.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = 0  # CurrentTime
        x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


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
        log(f"passed: {name}")
    return 0

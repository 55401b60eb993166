"""One test's sandbox: private temp, runtime and home folders, an Xvfb server
of its own, the processes started on it, and the questions asked of its
windows.

Every process started here is started in its own process group and is
killed with it when the sandbox closes, also when a check fails or the test
is interrupted; each child also dies with the test process itself.
"""

import ctypes
import math
import os
import shutil
import signal
import subprocess
import tempfile
import time

from runner import Failure, check, log

# A test never runs longer than this; the alarm turns into a failure with the
# usual cleanup, well inside CTest's own timeout.
TEST_DEADLINE_S = 80

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Runs in the child between fork and exec: if the test process dies, so does
    # the child (SIGKILL from the kernel), and it leads its own process group.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


class Sandbox:
    """One test's world: temp folders, an Xvfb server and the processes on it."""

    def __init__(self, name, deadline_s=TEST_DEADLINE_S, screen=(1024, 768)):
        self.name = name
        self.deadline_s = deadline_s
        self.screen = screen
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
            self.stop(process)
        if self.xvfb is not None:
            self.stop(self.xvfb)
        if exc_type is None or os.environ.get("SKORVANE_E2E_KEEP") is None:
            shutil.rmtree(self.root, ignore_errors=True)
        else:
            log(f"kept {self.root}")
        return False

    @staticmethod
    def stop(process):
        """Kills the process's group, if it still runs, and reaps it."""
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
        # number once it accepts clients. Two servers starting at the same
        # moment can still both go for one number and one of them give up
        # ("server already running"): one that ends without a number is
        # started again, up to three times.
        for attempt in range(3):
            digits = self._try_xvfb()
            if digits is not None:
                self.display = ":" + digits
                log(f"Xvfb on {self.display}")
                return
            log(f"Xvfb ended without a display (attempt {attempt + 1}), starting it again")
        check(False, "Xvfb did not report a display")

    def _try_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.screen[0]}x{self.screen[1]}x24",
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
        if digits.strip().isdigit():
            return digits.decode().strip()
        try:
            self.xvfb.kill()
        except ProcessLookupError:
            pass
        self.xvfb.wait()
        return None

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

    def start_window_manager(self):
        """Openbox on this display, with its stock settings; returns once it
        manages the screen."""
        self.spawn(["openbox", "--sm-disable"], log_name="openbox")

        def managing():
            root = self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
            return "window id #" in root
        self.wait_for("openbox to manage the screen", managing, 15)
        log("openbox manages the screen")

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame the window manager put
        around a window, or None while it has said nothing."""
        text = self.x("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        if "=" not in text:
            return None
        values = [int(v) for v in text.split("=", 1)[1].replace(" ", "").split(",")]
        return tuple(values) if len(values) == 4 else None

    def frame_geometry(self, window):
        """(x, y, width, height) of a window with its frame, on the screen."""
        x, y, width, height = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window) or (0, 0, 0, 0)
        return x - left, y - top, width + left + right, height + top + bottom

    def screen_size(self):
        info = self.x("xwininfo", "-root")
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return int(values["Width"]), int(values["Height"])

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

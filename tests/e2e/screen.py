"""What a sandbox's screen shows: screenshots through ImageMagick's import,
read back as pixels, and the colour tests the checks use."""

import os
import subprocess
import weakref

from runner import check

# How many pictures each sandbox has kept so far under SKORVANE_E2E_SHOTS.
_kept = weakref.WeakKeyDictionary()


def _grab(sandbox, window, out):
    """The screen as it shows, cut to the window: reading a window by
    itself can return stale pixels where Qt keeps native child windows."""
    argv = ["import", "-window", "root", "-depth", "8"]
    if window is not None:
        x, y, width, height = sandbox.geometry(window)
        argv += ["-crop", f"{width}x{height}+{x}+{y}", "+repage"]
    return sandbox.run(argv + [out], stdout=subprocess.PIPE)


def shot(sandbox, window=None):
    """The window (or the whole screen) as an Image."""
    target = "root" if window is None else str(window)
    done = _grab(sandbox, window, "ppm:-")
    check(done.returncode == 0, f"import failed for window {target}")
    keep = os.environ.get("SKORVANE_E2E_SHOTS")  # a folder to keep every picture in, when debugging
    if keep:
        os.makedirs(keep, exist_ok=True)
        _kept[sandbox] = _kept.get(sandbox, 0) + 1
        with open(os.path.join(keep, f"{sandbox.name}-{_kept[sandbox]:04d}.ppm"), "wb") as out:
            out.write(done.stdout)
    return Image.from_ppm(done.stdout)


def save_png(sandbox, window, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    _grab(sandbox, window, path)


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

"""Real X input on a sandbox's display: pointer moves, clicks and keys through
xdotool, and the close request a window manager sends."""

import ctypes
import ctypes.util

from runner import check


def move(sandbox, window, x, y):
    sandbox.x("xdotool", "mousemove", "--window", str(window), str(x), str(y))


def click(sandbox, window, x, y, button=1):
    move(sandbox, window, x, y)
    sandbox.x("xdotool", "click", str(button))


def key(sandbox, window, *keys):
    sandbox.x("xdotool", "windowfocus", "--sync", str(window))
    sandbox.x("xdotool", "key", "--clearmodifiers", *keys)


def request_close(sandbox, window):
    """Ask the window to close the way a window manager does when its close
    box is clicked: a WM_DELETE_WINDOW client message."""
    send_delete_window(sandbox.display, window)


def _send_client_message(display, window, message_type, data, to_root=False):
    """One 32-bit ClientMessage about `window` through libX11: to the window
    itself, or (to_root) to the root window for the window manager. `data`
    holds up to five longs, atom names (bytes) are interned."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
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
        event.client.message_type = x11.XInternAtom(connection, message_type, 0)
        event.client.format = 32
        for i, value in enumerate(data):
            event.client.data[i] = x11.XInternAtom(connection, value, 0) if isinstance(value, bytes) else value
        if to_root:
            substructure = (1 << 19) | (1 << 20)  # SubstructureNotify and SubstructureRedirect
            x11.XSendEvent(connection, x11.XDefaultRootWindow(connection), 0, substructure, ctypes.byref(event))
        else:
            x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


def send_delete_window(display, window):
    """WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager sends it when the
    close box is clicked."""
    _send_client_message(display, window, b"WM_PROTOCOLS", [b"WM_DELETE_WINDOW", 0])  # 0: CurrentTime


def request_maximised(sandbox, window, on):
    """Ask the window manager to maximise a window (or restore it) the way a
    taskbar or a title-bar button does: a _NET_WM_STATE client message to the
    root window, adding or removing both maximised states."""
    _send_client_message(sandbox.display, window, b"_NET_WM_STATE",
                         [1 if on else 0,  # _NET_WM_STATE_ADD or _REMOVE
                          b"_NET_WM_STATE_MAXIMIZED_HORZ", b"_NET_WM_STATE_MAXIMIZED_VERT",
                          2],  # from a pager or taskbar, on the user's behalf
                         to_root=True)

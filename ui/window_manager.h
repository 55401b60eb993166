#pragma once
// What the desktop's window manager does for the game's windows.

namespace skorvane::ui {

// Whether a window manager runs that shows a window full screen when asked
// to (an EWMH one that lists _NET_WM_STATE_FULLSCREEN), asked anew each time.
// On X without one, a window asking for full screen gets only the state's
// name, its size and place stay as they were, so the window covers the
// screen itself. Off X (Wayland, offscreen) the platform itself does it: true.
bool WindowManagerShowsFullScreen();

}  // namespace skorvane::ui

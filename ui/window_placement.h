#pragma once
// Where the game's windows open on the screen, and the About owl's frames.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringView>
#include <cstdint>

namespace skorvane::ui {

// Whether a program may place its own windows on the platform named (Qt's
// platform plugin, "xcb", "wayland", "wayland-egl", ...). Under Wayland the
// compositor alone places a window and a move is ignored, so the game's
// placement (the middle of the screen, kept on it, the About window higher,
// a dialog over its owner) is left out there; the window's size is still the
// game's.
bool PlatformPlacesWindows(QStringView platformName);
// The same for the running application's platform.
bool PlacesWindows();

// CenterForm: the middle of the screen by the window's outer size; each free
// length is halved with the fraction dropped (toward zero when the window is
// larger than the screen).
QPoint CenterFormPosition(QSize screen, QSize window);

// Where a window whose outer top-left corner would be `corner` stands so that
// it is on the free area of the screen: moved in from each edge it crosses,
// and where it cannot all be there, its top-left corner first, so that the
// title bar and the menus stay in reach.
QPoint KeptOnScreen(QPoint corner, QSize outer, QRect free);

// The About window stands higher: its top at a fifth of the free height.
QPoint AboutPosition(QSize screen, QSize window);

// One tick of the About owl with the frame counter n, which lives as long as
// the program: the frame to show, and whether the animation stops with it.
// A run shows 0 1 2 3 4 4 3 2 1 0 0 1 2 3 4 4 3 2 1 0, then 0 as it stops.
struct OwlTick {
  int frame;
  bool stop;
};
OwlTick NextOwlFrame(int& counter);

}  // namespace skorvane::ui

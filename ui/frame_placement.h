#pragma once
// Places a window by its real outer size, frame included. Before a window is
// mapped its frame is not known (a window manager adds it as it takes the
// window on), so a window is first placed by its size with the frame it is
// known to have then, and placed once more as soon as its frame is known.

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

namespace skorvane::ui {

// Where a window's outer top-left corner goes, given its outer size.
using Placement = std::function<QPoint(QSize outer)>;

// Moves `window` by `place` now, and again once it is shown with a frame whose
// size was not known before (a few times at most, should a move made while
// the window manager takes the window on land beside the place). Call before the window is shown;
// the second placement is given up if no frame is known within a few seconds of the first showing
// (no window manager, or a window without a frame), and once the window takes another size (what
// changed its size places it). Where the platform does not let a program place
// its windows (Wayland, PlacesWindows), nothing is done.
void PlaceByFrame(QWidget& window, Placement place);

}  // namespace skorvane::ui

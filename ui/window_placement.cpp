/*
 * Works out window positions as plain arithmetic on sizes, apart from one question to the running
 * platform, and steps the owl's animation through a counter the caller keeps.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cmath>

namespace skorvane::ui {

namespace {
// A free length rounded to a whole number (ties to even), then halved with the
// fraction dropped.
int HalfOf(double freeLength) { return static_cast<int>(std::nearbyint(freeLength)) / 2; }
}  // namespace

bool PlatformPlacesWindows(QStringView platformName) {
  return !platformName.startsWith(u"wayland");
}

bool PlacesWindows() { return PlatformPlacesWindows(QGuiApplication::platformName()); }

QPoint CenterFormPosition(QSize screen, QSize window) {
  const int top = HalfOf(screen.height() - window.height());
  const int left = HalfOf(screen.width() - window.width());
  return {left, top};
}

// The far edge is applied first and the near one last, so the top-left wins when both cannot hold.
// The 1 is there because QRect's right() is left + width - 1.
QPoint KeptOnScreen(QPoint corner, QSize outer, QRect free) {
  const int x = std::max(free.left(), std::min(corner.x(), free.right() + 1 - outer.width()));
  const int y = std::max(free.top(), std::min(corner.y(), free.bottom() + 1 - outer.height()));
  return {x, y};
}

// 480 free pixels give 192, then 96.
QPoint AboutPosition(QSize screen, QSize window) {
  const int top = HalfOf((screen.height() - window.height()) * 0.4);
  const int left = HalfOf(screen.width() - window.width());
  return {left, top};
}

OwlTick NextOwlFrame(int& counter) {
  const int n = counter;
  OwlTick tick{0, false};
  if (n >= 0 && n <= 4) {
    tick.frame = n;
  } else if (n >= 5 && n <= 9) {
    tick.frame = 9 - n;
  } else if (n >= 10 && n <= 14) {
    tick.frame = n - 10;
  } else if (n >= 15 && n <= 19) {
    tick.frame = 19 - n;
  } else {
    // The stopping tick leaves the counter at 1, as the increment below still runs.
    tick.stop = true;
    counter = 0;
  }
  ++counter;
  return tick;
}

}  // namespace skorvane::ui

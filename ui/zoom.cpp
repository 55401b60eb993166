/*
 * Reads, limits and applies the windows' whole-number zoom. Text and settings become a zoom within
 * the allowed range, the fitting functions choose one for the screen, and the rest carry
 * rectangles, pointer positions, fonts and dialogs between plain and zoomed sizes.
 */
#include "ui/zoom.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace skorvane::ui {

std::optional<int> ParseZoom(std::string_view text) {
  // Two digits at most: LargestZoom has two.
  if (text.empty() || text.size() > 2 || text.front() == '0') return std::nullopt;
  int zoom = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    zoom = zoom * 10 + (digit - '0');
  }
  if (zoom < SmallestZoom || zoom > LargestZoom) return std::nullopt;
  return zoom;
}

int ZoomFromSetting(const std::optional<std::string>& value) {
  if (!value) return SmallestZoom;
  return ParseZoom(*value).value_or(SmallestZoom);
}

std::string ZoomSetting(int zoom) {
  return std::to_string(std::clamp(zoom, SmallestZoom, LargestZoom));
}

// Tries from the largest down, so the first fit is the answer; SmallestZoom is returned untested
// when nothing larger fits.
int LargestZoomThatFits(QSize room, const std::function<QSize(int)>& outerAt) {
  for (int zoom = LargestZoom; zoom > SmallestZoom; --zoom) {
    const QSize outer = outerAt(zoom);
    if (outer.width() <= room.width() && outer.height() <= room.height()) return zoom;
  }
  return SmallestZoom;
}

int FittingZoomIn(int zoom, int largest) { return zoom < largest ? zoom + 1 : zoom; }
// A zoom above what fits drops straight to it: from 6 with a largest of 3, the result is 3.
int FittingZoomOut(int zoom, int largest) {
  return zoom > SmallestZoom ? std::clamp(std::min(zoom - 1, largest), SmallestZoom, LargestZoom)
                             : zoom;
}

std::string ScaleDoesNotFit(int asked, QSize screen, int shown) {
  return "skorvane: --scale " + std::to_string(asked) + " does not fit this screen (" +
         std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "); showing " +
         std::to_string(shown) + "x";
}

// Divides the first and last pixels, rounding down below zero too: at zoom 2, -3 becomes -2.
// Pixels 3 to 6 give 1 to 3, so partly touched ones are included.
QRect Covering(const QRect& r, int zoom) {
  if (zoom == 1 || r.isEmpty()) return r;
  const auto down = [zoom](int v) { return v >= 0 ? v / zoom : -((-v + zoom - 1) / zoom); };
  const int left = down(r.left());
  const int top = down(r.top());
  const int right = down(r.left() + r.width() - 1);
  const int bottom = down(r.top() + r.height() - 1);
  return QRect(left, top, right - left + 1, bottom - top + 1);
}

QPointF PointerPixel(const QPointF& at, int zoom) {
  if (zoom == 1) return at;
  return QPointF(std::floor(at.x() / zoom), std::floor(at.y() / zoom));
}

QFont ZoomedFont(const QFont& font, int zoom) {
  QFont zoomed = font;
  // A font sized in pixels reports a point size of -1, so whichever unit is set gets multiplied.
  if (font.pointSizeF() > 0) {
    zoomed.setPointSizeF(font.pointSizeF() * zoom);
  } else if (font.pixelSize() > 0) {
    zoomed.setPixelSize(font.pixelSize() * zoom);
  }
  return zoomed;
}

void ZoomDialog(QWidget& dialog, int zoom) {
  if (zoom == 1) return;
  dialog.setFixedSize(Zoomed(dialog.minimumSize(), zoom));
  dialog.setFont(ZoomedFont(dialog.font(), zoom));
  for (QObject* object : dialog.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child == nullptr || child->isWindow()) continue;
    child->setGeometry(Zoomed(child->geometry(), zoom));
    // Children without a font of their own inherit the dialog's, already zoomed above.
    if (child->testAttribute(Qt::WA_SetFont)) child->setFont(ZoomedFont(child->font(), zoom));
  }
}

}  // namespace skorvane::ui

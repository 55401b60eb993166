/*
 * Turns the last client corner and frame seen into the corner a returning window takes.
 */
#include "ui/normal_place.h"

#include "ui/window_placement.h"

namespace skorvane::ui {

void NormalPlace::Seen(QPoint client, QMargins frame) {
  client_ = client;
  if (!frame.isNull()) frame_ = frame;
}

QPoint NormalPlace::ClientCorner(QSize size, QRect free, QSize screen) const {
  // KeptOnScreen gets the framed rectangle, so the frame's offset comes off first and goes back
  // on.
  const QSize outer = size.grownBy(frame_);
  const QPoint inside(frame_.left(), frame_.top());
  QPoint corner = client_ ? *client_ - inside : CenterFormPosition(screen, outer);
  if (!free.isEmpty()) corner = KeptOnScreen(corner, outer, free);
  return corner + inside;
}

}  // namespace skorvane::ui

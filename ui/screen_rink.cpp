/*
 * Hands each drawing call to the renderer first and flushes afterwards, because the flush reads
 * the list of changed areas which that drawing has just filled.
 */
#include "ui/screen_rink.h"

namespace skorvane::ui {

void ScreenRink::DrawPuck(float x, float y) {
  renderer_.DrawPuck(x, y);
  Flush();
}

void ScreenRink::DrawPuckOn(Surface surface, float x, float y) {
  renderer_.DrawPuckOn(surface, x, y);
  Flush();
}

void ScreenRink::DrawMallet(int index, float newX, float newY, float prevX, float prevY) {
  renderer_.DrawMallet(index, newX, newY, prevX, prevY);
  Flush();
}

void ScreenRink::RedrawRink(const RinkModel& model) {
  renderer_.RedrawRink(model);
  Flush();
}

void ScreenRink::ResetRinkImage(const RinkModel& model) {
  renderer_.ResetRinkImage(model);
  Flush();
}

void ScreenRink::DrawFaceOff(const RinkModel& model) {
  renderer_.DrawFaceOff(model);
  Flush();
}

void ScreenRink::RepaintFromRetained(const QRect& area) {
  renderer_.RepaintFromRetained(area);
  Flush();
}

void ScreenRink::Flush() {
  DirtyRects& changed = renderer_.Changed();
  if (view_ != nullptr) {
    for (const QRect& rect : changed.Rects()) view_->RepaintRinkArea(rect);
  }
  // Emptied even when no view is attached, so that areas changed before then do not pile up;
  // otherwise the next flush would request the same areas again.
  changed.Clear();
}

}  // namespace skorvane::ui

#pragma once
// The rink drawing the game runs on: the renderer's operations, each followed
// at once by a repaint request for the parts of the visible rink it changed,
// so that the screen follows the drawing even while a modal box is open.

#include <QRect>

#include "sim/tick_hooks.h"
#include "ui/rink_renderer.h"
#include "ui/rink_surfaces_view.h"

namespace skorvane::ui {

class ScreenRink final : public RinkDrawing {
 public:
  explicit ScreenRink(RinkRenderer& renderer) : renderer_(renderer) {}
  void Attach(RinkView& view) { view_ = &view; }

  void DrawPuck(float x, float y) override;
  void DrawPuckOn(Surface surface, float x, float y) override;
  void DrawMallet(int index, float newX, float newY, float prevX, float prevY) override;
  void RedrawRink(const RinkModel& model) override;
  void ResetRinkImage(const RinkModel& model) override;
  void DrawFaceOff(const RinkModel& model) override;

  // The toolkit repaints this part of the rink from the retained image.
  void RepaintFromRetained(const QRect& area);
  // A picture the renderer gave is back on the screen.
  void Put(const RinkRenderer::Picture& picture) {
    renderer_.Put(picture);
    Flush();
  }

 private:
  void Flush();

  RinkRenderer& renderer_;
  RinkView* view_ = nullptr;
};

}  // namespace skorvane::ui

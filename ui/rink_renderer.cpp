#include "ui/rink_renderer.h"

#include <cstring>

#include "sim/numbers.h"
#include "ui/raster_ops.h"

namespace skorvane::ui {

namespace {

constexpr int PuckSize = 20;
constexpr int MalletSize = 30;
constexpr QRgb White = 0xFFFFFFFFu;

// The corner of the square an object of radius r centred at v is drawn in.
int Corner(float v, double r) { return Round16(D(v) - r); }

QImage WhiteSurface(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  FillSurface(image, White);
  return image;
}

}  // namespace

RinkRenderer::RinkRenderer(const QImage& sheet)
    : sheet_(sheet.convertToFormat(QImage::Format_RGB32)),
      visible_(WhiteSurface(static_cast<int>(RinkWidth), static_cast<int>(RinkHeight))),
      retained_(WhiteSurface(static_cast<int>(RinkWidth), static_cast<int>(RinkHeight))),
      back_(WhiteSurface(BackBufferWidth, BackBufferHeight)),
      rinkTarget_(&visible_) {
  // Make sure no surface is shared with another QImage, so that drawing
  // never detaches (and allocates).
  sheet_.detach();
}

RinkRenderer::Picture RinkRenderer::Take() const {
  return Picture{.visible = visible_.copy(),
                 .retained = retained_.copy(),
                 .back = back_.copy(),
                 .puck = drawnPuck_,
                 .puckOnRink = puckOnRink_,
                 .mallets = drawnMallets_};
}

void RinkRenderer::Put(const Picture& picture) {
  // Pixels copied in place: the surfaces stay the ones the view paints.
  const auto copyInto = [](QImage& target, const QImage& source) {
    if (source.size() == target.size() && source.format() == target.format()) {
      for (int y = 0; y < target.height(); ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y),
                    static_cast<std::size_t>(target.bytesPerLine()));
    }
  };
  copyInto(visible_, picture.visible);
  copyInto(retained_, picture.retained);
  copyInto(back_, picture.back);
  drawnPuck_ = picture.puck;
  puckOnRink_ = picture.puckOnRink;
  drawnMallets_ = picture.mallets;
  changed_.Add(visible_.rect());
}

QImage* RinkRenderer::ImageOf(Surface surface) {
  if (surface == Surface::VisibleRink) return rinkTarget_;
  if (surface == Surface::BackBuffer) return &back_;
  return nullptr;
}

void RinkRenderer::Note(const QImage& target, const QRect& written) {
  if (&target == &visible_) changed_.Add(written);
}

void RinkRenderer::Restore(int x, int y, int size) {
  QImage& target = *rinkTarget_;
  Note(target, Blit(target, x, y, size, size, sheet_, x, y, RasterOp::Copy));
}

void RinkRenderer::DrawObject(QImage& target, int x, int y, const sheet::SheetRect& mask,
                              int spriteX, int spriteY) {
  Blit(target, x, y, mask.w, mask.h, sheet_, mask.x, mask.y, RasterOp::And);
  Note(target, Blit(target, x, y, mask.w, mask.h, sheet_, spriteX, spriteY, RasterOp::Xor));
}

void RinkRenderer::DrawPuck(float x, float y) {
  if (x == drawnPuck_.x && y == drawnPuck_.y) return;
  Restore(Corner(drawnPuck_.x, PuckRadius), Corner(drawnPuck_.y, PuckRadius), PuckSize);
  DrawObject(*rinkTarget_, Corner(x, PuckRadius), Corner(y, PuckRadius), sheet::PuckMask,
             sheet::PuckSprite.x, sheet::PuckSprite.y);
  drawnPuck_ = {x, y};
  puckOnRink_ = true;
}

void RinkRenderer::DrawPuckOn(Surface surface, float x, float y) {
  if (QImage* target = ImageOf(surface)) {
    DrawObject(*target, Corner(x, PuckRadius), Corner(y, PuckRadius), sheet::PuckMask,
               sheet::PuckSprite.x, sheet::PuckSprite.y);
  }
  drawnPuck_ = {x, y};
  puckOnRink_ = surface == Surface::VisibleRink;
}

// A mallet's restore that reaches into the puck's square takes a bite out of
// the puck, which would stay until the puck next moves: draw the puck again.
// The mallet is drawn after it, so where the two overlap the mallet stays on
// top as before.
void RinkRenderer::RepairPuckUnder(const QRect& restored) {
  if (!puckOnRink_) return;
  const int x = Corner(drawnPuck_.x, PuckRadius);
  const int y = Corner(drawnPuck_.y, PuckRadius);
  if (!restored.intersects(QRect(x, y, PuckSize, PuckSize))) return;
  DrawObject(*rinkTarget_, x, y, sheet::PuckMask, sheet::PuckSprite.x, sheet::PuckSprite.y);
}

int RinkRenderer::MalletArtX(int index) const {
  return sheet::MalletSpriteX(malletArtSwapped_ ? 1 - index : index);
}

void RinkRenderer::DrawMallet(int index, float newX, float newY, float prevX, float prevY) {
  if (prevX == 0 && prevY == 0) return;
  if (index != PlayerMallet && index != OpponentMallet) return;
  DrawnMalletSquare& drawn = drawnMallets_[static_cast<std::size_t>(index)];
  // The square where this mallet's picture actually stands; the previous place
  // passed in only when nothing of an earlier drawing is left on the rink.
  const int restoreX = drawn.drawn ? drawn.x : Corner(prevX, MalletRadius);
  const int restoreY = drawn.drawn ? drawn.y : Corner(prevY, MalletRadius);
  Restore(restoreX, restoreY, MalletSize);
  RepairPuckUnder(QRect(restoreX, restoreY, MalletSize, MalletSize));
  const int x = Corner(newX, MalletRadius);
  const int y = Corner(newY, MalletRadius);
  DrawObject(*rinkTarget_, x, y, sheet::MalletMask, MalletArtX(index), sheet::MalletMask.y);
  if (rinkTarget_ == &visible_) drawn = {true, x, y};
}

void RinkRenderer::DrawMalletOn(int index, float x, float y, Surface surface) {
  if (index != PlayerMallet && index != OpponentMallet) return;
  if (QImage* target = ImageOf(surface)) {
    DrawObject(*target, Corner(x, MalletRadius), Corner(y, MalletRadius), sheet::MalletMask,
               MalletArtX(index), sheet::MalletMask.y);
  }
}

void RinkRenderer::RedrawRink(const RinkModel& model) {
  const sheet::SheetRect& rink = sheet::RinkImage;
  Blit(back_, 0, 0, rink.w, rink.h, sheet_, rink.x, rink.y, RasterOp::Copy);
  for (const int i : {PlayerMallet, OpponentMallet}) {
    const Mallet& m = model.mallets[static_cast<std::size_t>(i)];
    DrawMalletOn(i, m.SubX, m.SubY, Surface::BackBuffer);
  }
  DrawPuckOn(Surface::BackBuffer, model.puck.X, model.puck.Y);
  QImage& target = *rinkTarget_;
  Note(target, Blit(target, 0, 0, rink.w, rink.h, back_, 0, 0, RasterOp::Copy));
  if (&target != &visible_) return;
  // The whole visible rink is now this scene.
  puckOnRink_ = true;
  for (std::size_t i = 0; i < drawnMallets_.size(); ++i) {
    const Mallet& m = model.mallets[i];
    drawnMallets_[i] = {true, Corner(m.SubX, MalletRadius), Corner(m.SubY, MalletRadius)};
  }
}

void RinkRenderer::ResetRinkImage(const RinkModel& model) {
  rinkTarget_ = &retained_;
  RedrawRink(model);
  rinkTarget_ = &visible_;
  RedrawRink(model);
}

void RinkRenderer::DrawFaceOff(const RinkModel& model) {
  RepaintFromRetained(visible_.rect());
  FillSurface(back_, White);
  for (const int i : {OpponentMallet, PlayerMallet}) {
    const Mallet& m = model.mallets[static_cast<std::size_t>(i)];
    DrawMallet(i, m.X, m.Y, m.X, m.Y);
  }
  DrawPuck(model.puck.X, model.puck.Y);
}

void RinkRenderer::RepaintFromRetained(const QRect& area) {
  const QRect clipped = area & visible_.rect();
  if (clipped.isEmpty()) return;
  changed_.Add(Blit(visible_, clipped.x(), clipped.y(), clipped.width(), clipped.height(),
                    retained_, clipped.x(), clipped.y(), RasterOp::Copy));
  // A mallet whose square lay wholly in the repainted part has left no trace
  // of its own drawing there.
  for (DrawnMalletSquare& drawn : drawnMallets_) {
    const QRect square = QRect(drawn.x, drawn.y, MalletSize, MalletSize) & visible_.rect();
    if (drawn.drawn && (square.isEmpty() || clipped.contains(square))) drawn.drawn = false;
  }
}

}  // namespace skorvane::ui

#pragma once
// Draws the rink, the puck and the mallets by copying rectangles out of the
// sprite sheet: incrementally onto the visible rink every tick, and through
// the back buffer for a full redraw. The visible rink keeps a retained image,
// the scene of the last match reset, that repaints and clearing return to.

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>

#include "sim/rink_model.h"
#include "sim/tick_hooks.h"
#include "ui/dirty_rects.h"
#include "ui/sheet_layout.h"

namespace skorvane::ui {

inline constexpr int BackBufferWidth = 250;
inline constexpr int BackBufferHeight = 453;

// Where the puck was last drawn.
struct DrawnPuckPlace {
  float x = 0;
  float y = 0;
};

// The corner of the square where a mallet's picture stands on the visible
// rink, if any of it is known to stand there.
struct DrawnMalletSquare {
  bool drawn = false;
  int x = 0;
  int y = 0;
};

class RinkRenderer final : public RinkDrawing {
 public:
  // `sheet` is the 240 x 500 sprite sheet (see LoadSpriteSheet); it is kept
  // in RGB32. The visible rink, its retained image and the back buffer start
  // white.
  explicit RinkRenderer(const QImage& sheet);

  void DrawPuck(float x, float y) override;
  void DrawPuckOn(Surface surface, float x, float y) override;
  void DrawMallet(int index, float newX, float newY, float prevX, float prevY) override;
  void DrawMalletOn(int index, float x, float y, Surface surface);
  void RedrawRink(const RinkModel& model) override;
  void ResetRinkImage(const RinkModel& model) override;
  void DrawFaceOff(const RinkModel& model) override;

  // The toolkit repaints part of the visible rink (an expose, or an overlay
  // label shown, hidden or retexted): that part shows the retained image
  // again. Clipped to the rink.
  void RepaintFromRetained(const QRect& area);

  // Draws each mallet with the other's art: on the guest's screen of a match
  // between two players mallet 1 is the player's own and wears the player's
  // red ring, mallet 0 the friend's blue one. Off, as it starts, mallet 0 is
  // red. Every drawing of a mallet from here on follows the switch (the
  // squares already drawn keep their art until drawn again); it does not
  // change where anything is drawn.
  void SetMalletArtSwapped(bool swapped) { malletArtSwapped_ = swapped; }
  bool MalletArtSwapped() const { return malletArtSwapped_; }

  const QImage& VisibleRink() const { return visible_; }
  const QImage& RetainedImage() const { return retained_; }
  const QImage& BackBuffer() const { return back_; }
  const QImage& SpriteSheet() const { return sheet_; }
  DrawnPuckPlace DrawnPuck() const { return drawnPuck_; }
  DrawnMalletSquare DrawnMallet(int index) const {
    return drawnMallets_[static_cast<std::size_t>(index)];
  }

  // Everything the renderer shows and knows, to put back later: a replay
  // draws on the window's own rink and leaves it as it found it.
  struct Picture {
    QImage visible, retained, back;
    DrawnPuckPlace puck;
    bool puckOnRink = false;
    std::array<DrawnMalletSquare, 2> mallets{};
  };
  Picture Take() const;
  // Puts a picture back, the whole visible rink marked as changed.
  void Put(const Picture& picture);

  // The parts of the visible rink that changed since the last Clear(); the
  // widget turns them into update(rect) calls.
  DirtyRects& Changed() { return changed_; }

 private:
  QImage* ImageOf(Surface surface);
  void Restore(int x, int y, int size);
  void DrawObject(QImage& target, int x, int y, const sheet::SheetRect& mask, int spriteX,
                  int spriteY);
  void Note(const QImage& target, const QRect& written);
  void RepairPuckUnder(const QRect& restored);
  // The x of the sprite mallet `index` is drawn with.
  int MalletArtX(int index) const;

  QImage sheet_;
  QImage visible_;
  QImage retained_;
  QImage back_;
  // Where drawing on the visible rink lands: the visible rink itself, or its
  // retained image while ResetRinkImage builds it.
  QImage* rinkTarget_;
  DrawnPuckPlace drawnPuck_;
  // Whether the puck's picture stands on the visible rink at drawnPuck_ (it
  // does not after a drawing on the back buffer alone).
  bool puckOnRink_ = false;
  // Where each mallet was last drawn on the visible rink. A mallet's restore
  // takes this square, not the place its caller passes: a full redraw draws
  // the mallets at their sub-step places, and the next tick's previous place
  // is their end-of-tick place, which can lie elsewhere.
  std::array<DrawnMalletSquare, 2> drawnMallets_{};
  bool malletArtSwapped_ = false;
  DirtyRects changed_;
};

}  // namespace skorvane::ui

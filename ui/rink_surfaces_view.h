#pragma once
// The two surfaces of the rink the player sees: the side panel
// (Surface::SidePanel), which fills the window's client area, and the visible
// rink (Surface::VisibleRink) on it. They share one set of pointer handlers,
// which receive the surface and positions in that surface's own pixels.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "match/player_input.h"

namespace skorvane::ui {

// Pointer events of a rink surface, buttons as the match names them
// (Button::Left, Button::Right, Button::Middle).
struct PointerHandlers {
  std::function<void(Surface over, Button button)> pressed;
  std::function<void(Surface over, float x, float y)> moved;
};

// The game's button for a Qt button; nothing for one the game does not know.
std::optional<Button> ButtonCode(Qt::MouseButton button);

// A rink surface: forwards presses and moves; releases do nothing. Shown
// at a zoom, it reports moves in its own unzoomed pixels.
class PointerSurface : public QWidget {
 public:
  PointerSurface(Surface surface, PointerHandlers& handlers, QWidget* parent);

  void SetZoom(int zoom) { zoom_ = zoom; }
  int Zoom() const { return zoom_; }
  // A pointer at `at`, in this widget's (zoomed) pixels, moved over it.
  void PointerMovedAt(QPointF at);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Surface surface_;
  PointerHandlers& handlers_;
  int zoom_ = 1;
};

// The side panel: navy, keeping its own image.
class SidePanel final : public PointerSurface {
 public:
  SidePanel(PointerHandlers& handlers, QWidget* parent);
};

// `area` of a `rink`-sized picture (in its pixels) turned half a turn about
// the picture's centre: the pixel (x, y) goes to (w - 1 - x, h - 1 - y).
// Turning twice gives the area back.
QRect HalfTurn(const QRect& area, QSize rink);

// The visible rink: paints the rink surface, scaled pixel for pixel at a
// zoom and on a high-density screen. While it does not take input, pointer
// events over it reach the side panel beneath.
class RinkView final : public PointerSurface {
 public:
  RinkView(const QImage& visible, PointerHandlers& handlers, QWidget* parent);
  void SetTakesInput(bool on);
  bool TakesInput() const;
  // Hides the mouse pointer over the rink (and its messages), or shows it.
  void SetPointerHidden(bool hidden);
  // Asks for the squares showing `area` of the rink (in rink pixels) to be
  // painted again.
  void RepaintRinkArea(const QRect& area);

  // Shows the rink turned half a turn (the guest's screen in a match between
  // two players): at zoom z the widget's pixel (wx, wy) shows the rink's pixel
  // (239 - wx / z, 399 - wy / z), pixel for pixel as the unturned picture.
  // Pointer positions are reported unturned, in the widget's own unzoomed
  // pixels, as always: turning them is the rules' part. Repaints the whole
  // view when the switch changes.
  void SetTurned(bool turned);
  bool Turned() const { return turned_; }
  // The rink's pixels (in rink pixels, not clipped) shown under `widgetArea`,
  // an area of this widget's own zoomed pixels, such as a child label's
  // geometry: the smallest area covering it, turned when the view is.
  QRect RinkAreaUnder(const QRect& widgetArea) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Paints `shown` (in unzoomed widget pixels, inside the rink) turned: its
  // pixels are first turned into the same place of turnedPiece_, then drawn
  // from there as the unturned picture is drawn from the rink.
  void PaintTurned(QPainter& painter, const QRect& shown);

  const QImage& visible_;
  bool turned_ = false;
  // A rink-sized scratch picture the turned paints go through; only the
  // parts being painted are written.
  QImage turnedPiece_;
};

}  // namespace skorvane::ui

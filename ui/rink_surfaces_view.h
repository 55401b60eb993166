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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage& visible_;
};

}  // namespace skorvane::ui

/*
 * Passes mouse presses and moves on the side panel and the rink to one shared set of handlers, and
 * paints the rendered rink into its widget. The handlers and the rink image are held by reference,
 * so both must outlive the widgets, and a paint shows whatever the image holds at that moment.
 * Repaint requests go from rink pixels to widget pixels; painting goes the other way, with the
 * half turn taken in unzoomed pixels in both directions.
 */
#include "ui/rink_surfaces_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "match/player_input.h"
#include "ui/zoom.h"

namespace skorvane::ui {

std::optional<Button> ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return Button::Left;
    case Qt::RightButton:
      return Button::Right;
    case Qt::MiddleButton:
      return Button::Middle;
    default:
      return std::nullopt;
  }
}

PointerSurface::PointerSurface(Surface surface, PointerHandlers& handlers, QWidget* parent)
    : QWidget(parent), surface_(surface), handlers_(handlers) {
  // Without tracking, Qt reports moves only while a button is held down.
  setMouseTracking(true);
  // With this policy a right press arrives as an ordinary mouse press, and no context menu request
  // goes on to the parent.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void PointerSurface::mousePressEvent(QMouseEvent* event) {
  const std::optional<Button> button = ButtonCode(event->button());
  if (button && handlers_.pressed) handlers_.pressed(surface_, *button);
  // Accepted even for a button the game does not know, so that the press does not travel on to the
  // parent widget.
  event->accept();
}

void PointerSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  // A second press in quick succession is a press like any other.
  mousePressEvent(event);
}

void PointerSurface::mouseMoveEvent(QMouseEvent* event) {
  PointerMovedAt(event->position());
  event->accept();
}

void PointerSurface::PointerMovedAt(QPointF at) {
  const QPointF pixel = PointerPixel(at, zoom_);
  if (handlers_.moved)
    handlers_.moved(surface_, static_cast<float>(pixel.x()), static_cast<float>(pixel.y()));
}

void PointerSurface::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

SidePanel::SidePanel(PointerHandlers& handlers, QWidget* parent)
    : PointerSurface(Surface::SidePanel, handlers, parent) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 128));
  setPalette(palette);
}

RinkView::RinkView(const QImage& visible, PointerHandlers& handlers, QWidget* parent)
    : PointerSurface(Surface::VisibleRink, handlers, parent), visible_(visible) {
  // Qt no longer clears the area before paintEvent, which therefore has to cover it itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetTakesInput(false);
}

void RinkView::SetTakesInput(bool on) { setAttribute(Qt::WA_TransparentForMouseEvents, !on); }

void RinkView::SetPointerHidden(bool hidden) {
  if (hidden) {
    setCursor(Qt::BlankCursor);
  } else {
    unsetCursor();
  }
}

bool RinkView::TakesInput() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

void RinkView::RepaintRinkArea(const QRect& area) {
  update(Zoomed(turned_ ? HalfTurn(area, visible_.size()) : area, Zoom()));
}

void RinkView::SetTurned(bool turned) {
  if (turned == turned_) return;
  turned_ = turned;
  update();
}

QRect RinkView::RinkAreaUnder(const QRect& widgetArea) const {
  const QRect shown = Covering(widgetArea, Zoom());
  return turned_ ? HalfTurn(shown, visible_.size()) : shown;
}

void RinkView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Nearest neighbour: at a zoom and on a high-density screen the rink's
  // pixels stay crisp squares.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Only the parts asked for: a tick changes a few small squares.
  const int zoom = Zoom();
  for (const QRect& area : event->region()) {
    // An exposed area can start or end inside a zoomed pixel, so whole rink pixels are drawn; the
    // painter's clip to the exposed region cuts off the excess.
    const QRect source = Covering(area, zoom);
    if (turned_) {
      // The clip to the image is needed because PaintTurned uses these bounds directly as row and
      // column indices.
      PaintTurned(painter, source & visible_.rect());
    } else {
      painter.drawImage(Zoomed(source, zoom), visible_, source);
    }
  }
}

void RinkView::PaintTurned(QPainter& painter, const QRect& shown) {
  if (shown.isEmpty()) return;
  if (visible_.depth() != 32) {
    // Not the renderer's surface: turned through a copy.
    painter.drawImage(Zoomed(shown, Zoom()),
                      visible_.copy(HalfTurn(shown, visible_.size())).mirrored(true, true));
    return;
  }
  // Made again only when the rink's size or format differs. It is never cleared: outside `shown`
  // it holds old or unset pixels, so only `shown` may be drawn from it.
  if (turnedPiece_.size() != visible_.size() || turnedPiece_.format() != visible_.format())
    turnedPiece_ = QImage(visible_.size(), visible_.format());
  // Row wy of the piece is rink row h - 1 - wy read backwards.
  const int lastX = visible_.width() - 1;
  const int lastY = visible_.height() - 1;
  for (int wy = shown.top(); wy <= shown.bottom(); ++wy) {
    const auto* from = reinterpret_cast<const QRgb*>(visible_.constScanLine(lastY - wy));
    auto* to = reinterpret_cast<QRgb*>(turnedPiece_.scanLine(wy));
    for (int wx = shown.left(); wx <= shown.right(); ++wx) to[wx] = from[lastX - wx];
  }
  painter.drawImage(Zoomed(shown, Zoom()), turnedPiece_, shown);
}

// For example, in a 240 x 400 rink the 20 x 20 square at (10, 20) moves to (240 - 10 - 20, 400 -
// 20 - 20) = (210, 360).
QRect HalfTurn(const QRect& area, QSize rink) {
  return QRect(rink.width() - area.x() - area.width(), rink.height() - area.y() - area.height(),
               area.width(), area.height());
}

}  // namespace skorvane::ui

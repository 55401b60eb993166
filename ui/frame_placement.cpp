#include "ui/frame_placement.h"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include "ui/widget_look.h"
#include "ui/window_placement.h"

namespace skorvane::ui {

namespace {

// How long after the first exposure a frame may still come.
constexpr int FrameDeadlineMs = 3000;
// How many times a window is moved to its place once its frame is known.
constexpr int MaxMoves = 8;
// How long a move that landed beside its place waits to be made again.
constexpr int RetryMs = 150;

// Watches a window until its frame is known, places it by it, and goes.
class FrameWatch final : public QObject {
 public:
  FrameWatch(QWidget& window, Placement place, QMargins known)
      : QObject(&window),
        window_(window),
        place_(std::move(place)),
        known_(known),
        size_(window.size()) {
    window.windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Expose && type != QEvent::Move && type != QEvent::Resize) return false;
    auto* handle = static_cast<QWindow*>(watched);
    if (type == QEvent::Expose && handle->isExposed() && !exposed_) {
      exposed_ = true;
      QTimer::singleShot(FrameDeadlineMs, this, [this] { deleteLater(); });
    }
    if (!exposed_) return false;
    if (handle->windowStates() != Qt::WindowNoState) {
      Finish(*handle);  // maximised or the like: the window manager places it
      return false;
    }
    if (window_.size() != size_) {
      Finish(*handle);  // another size (a zoom): placed by what changed it
      return false;
    }
    // The frame is known once the window manager has framed the window: it
    // differs from the one the first placement went by.
    const QMargins frame = handle->frameMargins();
    if (frame == known_) return false;
    const QSize inner = window_.size();
    const QSize outer(inner.width() + frame.left() + frame.right(),
                      inner.height() + frame.top() + frame.bottom());
    const QPoint target = place_(outer);
    const QPoint corner = handle->position() - QPoint(frame.left(), frame.top());
    // A move made while the window manager is still taking the window on can
    // land beside its place, and the window's own idea of its place follows a
    // move at once, before the window manager has made it. So the window is
    // watched until the deadline, and whenever the window manager reports it
    // elsewhere it is moved again a moment later, a few times at most.
    target_ = target;
    if (corner == target || retryPending_) return false;
    if (moves_ == MaxMoves) {
      Finish(*handle);
      return false;
    }
    ++moves_;
    if (moves_ == 1) {
      window_.move(target);
      return false;
    }
    retryPending_ = true;
    QTimer::singleShot(RetryMs, this, [this] {
      retryPending_ = false;
      // Taken another size meanwhile (a zoom), the window is placed by that.
      if (window_.size() == size_) window_.move(target_);
    });
    return false;
  }

 private:
  void Finish(QWindow& handle) {
    handle.removeEventFilter(this);
    deleteLater();
  }

  QWidget& window_;
  Placement place_;
  QMargins known_;
  QSize size_;  // the size it was placed at
  bool exposed_ = false;
  int moves_ = 0;
  bool retryPending_ = false;
  QPoint target_;
};

}  // namespace

void PlaceByFrame(QWidget& window, Placement place) {
  if (!PlacesWindows()) return;
  const QSize outer = OuterSize(window);  // creates the native window
  window.move(place(outer));
  new FrameWatch(window, std::move(place), window.windowHandle()->frameMargins());
}

}  // namespace skorvane::ui

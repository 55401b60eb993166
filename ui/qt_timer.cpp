/*
 * Wraps a repeating QTimer whose timeouts all pass through Fire, which guards the handler against
 * re-entry.
 */
#include "ui/qt_timer.h"

namespace skorvane::ui {

QtTimer::QtTimer(int intervalMs, Qt::TimerType type, std::function<void()> handler)
    : handler_(std::move(handler)) {
  timer_.setInterval(intervalMs);
  timer_.setTimerType(type);
  timer_.setSingleShot(false);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Fire(); });
}

void QtTimer::SetEnabled(bool on) {
  if (on) {
    // Calling start() on a running QTimer would begin its interval anew.
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
  if (switched_) switched_(on);
}

void QtTimer::Fire() {
  if (inHandler_) return;  // still waiting in its own modal box: this call is dropped
  inHandler_ = true;
  // Clears the flag however the handler leaves, by an exception too.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{inHandler_};
  handler_();
}

}  // namespace skorvane::ui

#pragma once
// A match timer over QTimer. Turning it on when it is off starts a fresh
// interval, turning it on again changes nothing, turning it off drops the part
// of the interval that has run. Its handler never runs twice at once: a call
// that falls due while the handler waits in a modal box it opened is dropped.

#include <QTimer>
#include <functional>

#include "match/timer.h"

namespace skorvane::ui {

class QtTimer final : public Timer {
 public:
  QtTimer(int intervalMs, Qt::TimerType type, std::function<void()> handler);
  QtTimer(const QtTimer&) = delete;
  QtTimer& operator=(const QtTimer&) = delete;

  void SetEnabled(bool on) override;
  bool IsEnabled() const override { return timer_.isActive(); }

  // `switched` runs with the timer's state after every SetEnabled.
  void SetSwitched(std::function<void(bool on)> switched) { switched_ = std::move(switched); }

  // Whether the handler is running now (perhaps waiting in a modal box).
  bool InHandler() const { return inHandler_; }
  int IntervalMs() const { return timer_.interval(); }
  Qt::TimerType Type() const { return timer_.timerType(); }
  // The QTimer underneath, for watching its timeouts (the tick-interval probe).
  const QTimer& Underlying() const { return timer_; }

 private:
  void Fire();

  QTimer timer_;
  std::function<void()> handler_;
  std::function<void(bool on)> switched_;
  bool inHandler_ = false;
};

}  // namespace skorvane::ui

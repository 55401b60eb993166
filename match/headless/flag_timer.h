#pragma once
// A timer as the rules see it, on or off and nothing more: whoever plays the
// match makes its calls (a replay from its file, a benchmark in its loop).
// `onSwitch` hears each change between on and off; `running` is for the
// caller to mark a call in progress.

#include <functional>

#include "match/timer.h"

namespace skorvane::headless {

class FlagTimer final : public Timer {
 public:
  void SetEnabled(bool on) override {
    if (on != on_ && onSwitch) onSwitch(on);
    on_ = on;
  }
  bool IsEnabled() const override { return on_; }

  std::function<void(bool on)> onSwitch;
  bool running = false;

 private:
  bool on_ = false;
};

}  // namespace skorvane::headless

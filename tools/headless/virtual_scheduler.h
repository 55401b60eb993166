#pragma once
// The match's three timers in virtual time, for whole matches played without
// a window. Advance(ms) fires each due timer in time order (ties in the order
// the timers were added); a timer whose handler is still running is skipped and
// its call dropped; turning a timer on that is off starts a fresh interval,
// turning it on again changes nothing, turning it off discards the part of the
// interval that has run. Nothing is queued or caught up.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/timer.h"

namespace skorvane::headless {

class VirtualScheduler;

class VirtualTimer final : public Timer {
 public:
  VirtualTimer(VirtualScheduler& scheduler, std::string name, int intervalMs);

  void SetEnabled(bool on) override;
  bool IsEnabled() const override { return enabled_; }

  void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }
  const std::string& Name() const { return name_; }
  std::int64_t Calls() const { return calls_; }

 private:
  friend class VirtualScheduler;
  VirtualScheduler& scheduler_;
  std::string name_;
  int intervalMs_;
  std::function<void()> handler_;
  bool enabled_ = false;
  bool running_ = false;
  std::int64_t dueAt_ = 0;
  std::int64_t calls_ = 0;
};

class VirtualScheduler {
 public:
  VirtualTimer& AddTimer(std::string name, int intervalMs);

  // Lets ms of virtual time pass, firing every call that falls due, in order.
  void Advance(std::int64_t ms);

  std::int64_t Now() const { return now_; }

 private:
  VirtualTimer* NextDue(std::int64_t until) const;

  std::vector<std::unique_ptr<VirtualTimer>> timers_;
  std::int64_t now_ = 0;
};

}  // namespace skorvane::headless

#pragma once
// The match's three timers in virtual time, for whole matches played without
// a window and for the tests. Advance(ms) fires each due timer in time order
// (ties in the order the timers were added); a timer
// whose handler is still running is skipped, its call dropped; turning a timer
// on that is off starts a fresh interval, turning it on again changes nothing,
// turning it off discards the part of the interval that has run. Nothing is
// queued or caught up. A handler may itself call Advance (a fake modal box that
// stays open for a while), so the other timers fire meanwhile.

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
  // All a timer holds between calls, for a rollback: its switch, when it
  // falls due and when it was turned on, and its counts.
  struct Place {
    bool enabled = false;
    std::int64_t dueAt = 0;
    std::int64_t origin = 0;
    int starts = 0;
    int calls = 0;
    int dropped = 0;
    bool operator==(const Place&) const = default;
  };

  VirtualTimer(VirtualScheduler& scheduler, std::string name, int intervalMs);

  void SetEnabled(bool on) override;
  bool IsEnabled() const override { return enabled_; }

  void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }
  const std::string& Name() const { return name_; }
  int IntervalMs() const { return intervalMs_; }
  // When the next call falls due, in virtual ms; meaningful while enabled.
  std::int64_t DueAt() const { return dueAt_; }
  // When the timer was last turned on from off: its calls fall due one, two,
  // ... intervals later. Meaningful while enabled.
  std::int64_t Origin() const { return origin_; }
  // How many times it has been turned on from off.
  int Starts() const { return starts_; }
  bool Running() const { return running_; }
  int Calls() const { return calls_; }      // handler calls made
  int Dropped() const { return dropped_; }  // calls dropped while the handler ran

  Place Where() const { return {enabled_, dueAt_, origin_, starts_, calls_, dropped_}; }
  // Puts the timer back as Where() found it; refused while its handler runs.
  void PutBack(const Place& place);

 private:
  friend class VirtualScheduler;
  VirtualScheduler& scheduler_;
  std::string name_;
  int intervalMs_;
  std::function<void()> handler_;
  bool enabled_ = false;
  bool running_ = false;
  std::int64_t dueAt_ = 0;
  std::int64_t origin_ = 0;
  int starts_ = 0;
  int calls_ = 0;
  int dropped_ = 0;
};

class VirtualScheduler {
 public:
  VirtualTimer& AddTimer(std::string name, int intervalMs);

  // Lets ms of virtual time pass, firing every call that falls due, in order.
  void Advance(std::int64_t ms);
  // Advances in steps of stepMs until done() holds or limitMs have passed;
  // returns whether done() held.
  bool AdvanceUntil(const std::function<bool()>& done, std::int64_t limitMs,
                    std::int64_t stepMs = 25);

  std::int64_t Now() const { return now_; }
  // Sets the virtual time, back or forth, for a rollback that puts the timers
  // back too; refused while a handler runs.
  void PutBackNow(std::int64_t now);

 private:
  VirtualTimer* NextDue(std::int64_t until);

  std::vector<std::unique_ptr<VirtualTimer>> timers_;
  std::int64_t now_ = 0;
};

}  // namespace skorvane::headless

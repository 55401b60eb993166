/*
 * Steps a virtual clock from one due time to the next, calling the handler of the timer due there.
 * Handlers may switch timers or advance the clock themselves, so the next timer is looked up
 * afresh after each call. The clock cannot be put back during a call.
 */
#include "match/headless/virtual_scheduler.h"

#include <stdexcept>

namespace skorvane::headless {

VirtualTimer::VirtualTimer(VirtualScheduler& scheduler, std::string name, int intervalMs)
    : scheduler_(scheduler), name_(std::move(name)), intervalMs_(intervalMs) {
  if (intervalMs <= 0) throw std::invalid_argument("timer interval must be positive: " + name_);
}

void VirtualTimer::SetEnabled(bool on) {
  // Only a change from off to on sets the due time: interval 100 turned on at 250 gives 350.
  if (on && !enabled_) {
    origin_ = scheduler_.Now();
    dueAt_ = origin_ + intervalMs_;
    ++starts_;
  }
  enabled_ = on;
}

void VirtualTimer::PutBack(const Place& place) {
  if (running_) throw std::logic_error("a timer cannot be put back from its own call: " + name_);
  enabled_ = place.enabled;
  dueAt_ = place.dueAt;
  origin_ = place.origin;
  starts_ = place.starts;
  calls_ = place.calls;
  dropped_ = place.dropped;
}

void VirtualScheduler::PutBackNow(std::int64_t now) {
  for (const auto& timer : timers_) {
    if (timer->running_) throw std::logic_error("virtual time cannot be put back from a call");
  }
  now_ = now;
}

VirtualTimer& VirtualScheduler::AddTimer(std::string name, int intervalMs) {
  // Held by pointer, so the returned reference stays good when the vector grows.
  timers_.push_back(std::make_unique<VirtualTimer>(*this, std::move(name), intervalMs));
  return *timers_.back();
}

VirtualTimer* VirtualScheduler::NextDue(std::int64_t until) {
  VirtualTimer* next = nullptr;
  for (const auto& timer : timers_) {
    if (!timer->enabled_ || timer->dueAt_ > until) continue;
    if (next == nullptr || timer->dueAt_ < next->dueAt_) next = timer.get();
  }
  return next;
}

void VirtualScheduler::Advance(std::int64_t ms) {
  if (ms < 0) throw std::invalid_argument("virtual time cannot go back");
  const std::int64_t until = now_ + ms;
  while (VirtualTimer* timer = NextDue(until)) {
    if (timer->dueAt_ > now_) now_ = timer->dueAt_;
    // Set before the call, so a nested Advance finds this timer one interval on. With interval
    // 100, a handler called at 100 that advances 250 drops its calls at 200 and 300 and is next
    // due at 400.
    timer->dueAt_ = now_ + timer->intervalMs_;
    if (timer->running_) {
      ++timer->dropped_;  // never re-entered, never queued
      continue;
    }
    ++timer->calls_;
    timer->running_ = true;
    if (timer->handler_) timer->handler_();
    timer->running_ = false;
  }
  // A handler that let time pass may have carried the clock beyond `until`.
  if (now_ < until) now_ = until;
}

bool VirtualScheduler::AdvanceUntil(const std::function<bool()>& done, std::int64_t limitMs,
                                    std::int64_t stepMs) {
  // Time passes in whole steps: a limit of 60 with steps of 25 can let 75 pass.
  for (std::int64_t passed = 0; passed < limitMs; passed += stepMs) {
    if (done()) return true;
    Advance(stepMs);
  }
  return done();
}

}  // namespace skorvane::headless

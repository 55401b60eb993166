/*
 * Holds a recording's events, one after another, against three timer schedules and returns a
 * sentence of refusal when one cannot fit. Reached takes an event's time into now_ first;
 * Switched, Called and Returned then work from that time, so they must come after it. Steady times
 * are judged by bounds (onAfter, dueBy, passedBy), virtual ones by equality with dueAt.
 */
#include "replay/timeline_check.h"

#include "match/timer.h"

namespace skorvane::replay {

namespace {

std::string Ordinal(std::int64_t n) {
  const std::int64_t tens = n % 100;
  const char* suffix = "th";
  // 11 to 13 keep "th" whatever their last digit: 111 leaves 11 and gives "111th", 121 leaves 21
  // and gives "121st".
  if (tens < 11 || tens > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

std::string Ms(std::int64_t ms) { return std::to_string(ms) + " ms"; }

}  // namespace

// The schedules stand in TimerSlot's order, because the slot's value indexes them and Owed settles
// equal due times by that index.
TimelineCheck::TimelineCheck(Times times)
    : virtual_(times == Times::Virtual),
      timers_{Schedule{.name = "the simulation timer",
                       .callName = "tick",
                       .intervalMs = SimulationIntervalMs,
                       .earlyMs = 0,
                       .lateMs = 0},
              Schedule{.name = "the countdown",
                       .callName = "countdown call",
                       .intervalMs = CountdownIntervalMs,
                       .earlyMs = CoarseEarlyMs,
                       .lateMs = CoarseLateMs},
              Schedule{.name = "the clock",
                       .callName = "clock call",
                       .intervalMs = ClockIntervalMs,
                       .earlyMs = CoarseEarlyMs,
                       .lateMs = CoarseLateMs}} {}

void TimelineCheck::Rearm(Schedule& s) {
  s.dueBy.reset();
  s.dueOpen = false;
  s.passedBy = {};
}

std::optional<std::string> TimelineCheck::Reached(std::int64_t ms, bool timerCall) {
  // Events at one time are counted together: the 256th passes, the 257th is refused.
  callsAtNow_ = ms == now_ ? callsAtNow_ + 1 : 1;
  if (callsAtNow_ > MostCallsPerMs) {
    return "more calls in one millisecond than the game can make (at most " +
           std::to_string(MostCallsPerMs) + ")";
  }
  if (ms < now_) return "the time goes back, from " + Ms(now_) + " to " + Ms(ms);
  now_ = ms;
  if (virtual_) {
    // A call due exactly at ms is dropped too: with the simulation's handler running, dueAt 1025
    // and ms 1060, dueAt goes to 1050, then 1075.
    for (Schedule& s : timers_) {
      // The calls that fell due while its handler ran were dropped.
      while (s.on && s.running && s.dueAt <= ms) s.dueAt += s.intervalMs;
    }
    // A timer's call is left to CalledVirtual, which knows the timer and so can rank calls due at
    // the same time.
    return timerCall ? std::nullopt : Owed(std::nullopt);
  }
  for (Schedule& s : timers_) {
    if (s.running) s.heldUp = true;
    if (s.dueOpen) {
      // Turned on or freed before this event: due an interval after it at
      // the latest.
      s.dueOpen = false;
      // Switched on during the event at 100 with the next at 130, the simulation timer is due by
      // 155.
      s.dueBy = ms + s.intervalMs;
    }
  }
  return std::nullopt;
}

void TimelineCheck::Switched(TimerSlot timer, bool on) {
  Schedule& s = timers_[static_cast<std::size_t>(timer)];
  if (virtual_) {
    // Told only of a change: turned on, it starts a fresh interval now.
    s.on = on;
    if (on) s.dueAt = now_ + s.intervalMs;
    return;
  }
  Rearm(s);
  s.on = on;
  if (!on) return;
  s.onAfter = now_;
  s.calls = 0;
  if (s.running) {
    s.heldUp = true;  // its schedule starts inside the handler: due after its return
  } else {
    s.dueOpen = true;
  }
}

std::optional<std::string> TimelineCheck::Called(TimerSlot timer) {
  const auto slot = static_cast<std::size_t>(timer);
  if (virtual_) return CalledVirtual(slot);
  Schedule& s = timers_[slot];
  ++s.calls;
  // Counted from the turning on, not from the last call, so the allowance never adds up: a clock
  // on after 1000 may make its second call from 2750.
  const std::int64_t earliest = s.onAfter + s.calls * s.intervalMs - s.earlyMs;
  if (now_ < earliest) {
    return "a " + std::string(s.callName) + " at " + Ms(now_) + ", too early: the " +
           Ordinal(s.calls) + " call since " + s.name + " was turned on (at " + Ms(s.onAfter) +
           " or later) comes at " + Ms(earliest) + " at the earliest";
  }
  for (std::size_t other = 0; other < timers_.size(); ++other) {
    Schedule& t = timers_[other];
    if (other == slot || !t.on || t.running || !t.dueBy) continue;
    // Surely past due: its latest due, the clocks' 1 ms and a coarse timer's
    // rounding behind.
    if (now_ < *t.dueBy + t.lateMs + 1) continue;
    // Counted per calling timer, so calls of two different timers don't add up. With the clock due
    // by 2000, counting starts at 2051 and the third call of one timer is refused.
    if (++t.passedBy[slot] > MostCallsPast) {
      return "a " + std::string(s.callName) + " at " + Ms(now_) + ", the " +
             Ordinal(t.passedBy[slot]) + " since " + t.name + " fell due (by " +
             Ms(*t.dueBy + t.lateMs) + ") while on and free: a " + t.callName + " is missing";
    }
  }
  // The old deadline ends with this call; Returned sets the next one, as a running timer owes
  // nothing.
  Rearm(s);
  s.running = true;
  s.heldUp = false;
  s.lastCall = now_;
  return std::nullopt;
}

void TimelineCheck::Returned(TimerSlot timer) {
  Schedule& s = timers_[static_cast<std::size_t>(timer)];
  s.running = false;
  if (virtual_) return;  // its next call fell due an interval after this one
  if (!s.on) return;
  if (s.heldUp) {
    s.dueOpen = true;  // freed at the next event's time at the latest
  } else {
    // Nothing came between call and return, nor was the timer turned on again, so the interval
    // still runs from the call.
    s.dueBy = s.lastCall + s.intervalMs;
  }
  s.heldUp = false;
}

// With the simulation and the clock both due at 1000, a clock call is refused while a simulation
// call passes; without a timer, either one is owed.
std::optional<std::string> TimelineCheck::Owed(std::optional<std::size_t> timer) const {
  for (std::size_t other = 0; other < timers_.size(); ++other) {
    const Schedule& t = timers_[other];
    if (!t.on || t.running || t.dueAt > now_) continue;
    // Due at this very time: before `timer` only when it comes first.
    if (timer && t.dueAt == now_ && other >= *timer) continue;
    std::string before = "before ";
    if (timer) {
      before += std::string("a ") + timers_[*timer].callName;
    } else {
      before += "any other input";
    }
    return "a " + std::string(t.callName) + " is missing: " + t.name + " fell due at " +
           Ms(t.dueAt) + ", " + before + " at " + Ms(now_);
  }
  return std::nullopt;
}

std::optional<std::string> TimelineCheck::CalledVirtual(std::size_t timer) {
  Schedule& s = timers_[timer];
  if (s.dueAt != now_) {
    return "a " + std::string(s.callName) + " at " + Ms(now_) + ", where " + s.name +
           " falls due at " + Ms(s.dueAt) + (s.dueAt < now_ ? " (that call is missing)" : "");
  }
  if (auto owed = Owed(timer)) return owed;
  ++s.calls;
  // Set before the handler runs, so that Reached can move it past calls dropped meanwhile.
  s.dueAt = now_ + s.intervalMs;
  s.running = true;
  s.lastCall = now_;
  return std::nullopt;
}

}  // namespace skorvane::replay

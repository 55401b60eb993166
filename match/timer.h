#pragma once
// A periodic timer of the main window, switched on and off by the match.
//
// Turning on a timer that is off starts a fresh interval (the first call comes
// one full interval later); turning on one that is on changes nothing; turning
// it off discards the part of the interval that has run. Its handler is never
// re-entered: a call that falls due while the handler still runs (waiting in a
// modal box it opened) is dropped, not queued.

#include <cstdint>

namespace skorvane {

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
};

// The intervals the shell gives the three match timers.
inline constexpr std::int64_t SimulationIntervalMs = 25;   // simulationTimer
inline constexpr std::int64_t CountdownIntervalMs = 1000;  // countdownTimer
inline constexpr std::int64_t ClockIntervalMs = 1000;      // clockTimer

}  // namespace skorvane

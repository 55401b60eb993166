#pragma once
// A periodic timer of the main window, switched on and off by the match.
//
// Turning on a timer that is off starts a fresh interval (the first call comes
// one full interval later); turning on one that is on changes nothing; turning
// it off discards the part of the interval that has run. Its handler is never
// re-entered: a call that falls due while the handler still runs (waiting in a
// modal box it opened) is dropped, not queued.

namespace skorvane {

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
};

// The intervals the shell gives the three match timers.
inline constexpr int SimulationIntervalMs = 25;   // simulationTimer
inline constexpr int CountdownIntervalMs = 1000;  // countdownTimer
inline constexpr int ClockIntervalMs = 1000;      // clockTimer

}  // namespace skorvane

#pragma once
// Whether a recording's times are ones the game's timers can give. Playback
// feeds it as the recorded calls are played: each event's milliseconds
// before it is played, every timer turned on or off by the rules, and each
// timer call's start and return. It refuses what no real run can record.
//
// What the recording tells: an event's time is taken when it reaches the
// recorder, before the rules run, so a timer turned on while an event is
// played was turned on no earlier than that event's time and no later than
// the next event's. The shell's timers are Qt's: the simulation's 25 ms one is
// precise and keeps its schedule from its turning on, so its k-th call comes
// no earlier than k intervals after it; the countdown's and the clock's 1 s
// ones are coarse: each time they are set, Qt moves them up to 5% (50 ms)
// towards a round part of the second (a multiple of 500 ms), which they never
// pass, so the k-th call comes no earlier than k seconds less 250 ms. Calls go
// missing when the program is held up or the handler is still running;
// nothing is queued or caught up. A timer is set again at each of its calls,
// so one that is on and free is due at most an interval (and 50 ms for a
// coarse one) after its last call, its turning on or its handler's return;
// Qt fires the timers due in the order they fell due, each at most once a
// round, so once a timer is surely past due no other timer is called three
// times before it. A stretch with no calls at all is a program held up, and
// owes nothing.
//
// The times are whole milliseconds of one steady clock, so two of them are
// less than 1 ms off their true distance; the bounds allow for it.
//
// A match between two players is recorded in virtual time instead, the
// timers' calls at the times they fired on the ticks both players share
// (match/headless/virtual_scheduler.h), and held to it exactly: a timer
// turned on at T falls due at T plus its interval and, called at that time,
// again an interval later; the calls due at one time come in the timers'
// order (the simulation's, the countdown's, the clock's) and before every
// other input at that time; a call that falls due while the timer's handler
// still runs is dropped and the next falls due an interval later. No call
// comes early or late, none is missing, none is extra.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace skorvane::replay {

enum class TimerSlot : std::uint8_t { Simulation, Countdown, Clock };

class TimelineCheck {
 public:
  // How early a coarse timer's k-th call may come before k intervals.
  static constexpr std::int64_t CoarseEarlyMs = 250;
  // How much later than one interval a coarse timer may fall due.
  static constexpr std::int64_t CoarseLateMs = 50;
  // How many calls of another timer may come once a timer is surely due.
  static constexpr int MostCallsPast = 2;
  // The most calls in one millisecond. Every call costs the game's shell
  // several microseconds of Qt's event delivery (pointer moves are merged by
  // Qt; a key held down repeats some 30 times a second), so even the calls
  // queued behind a long stall come to a few dozen in one millisecond. A
  // recording with more was not made by the game.
  static constexpr std::size_t MostCallsPerMs = 256;

  // Whose times the recording holds: a steady clock's (a match against the
  // computer) or the virtual ticks' (a match between two players).
  enum class Times : std::uint8_t { Steady, Virtual };

  explicit TimelineCheck(Times times = Times::Steady);

  // The next event, at `ms`, before it is played; `timerCall` when it is a
  // timer's call. The refusal, if any.
  std::optional<std::string> Reached(std::int64_t ms, bool timerCall = false);
  // The rules turned `timer` on or off (only when that changes it).
  void Switched(TimerSlot timer, bool on);
  // `timer`'s handler is called at the time last reached. The refusal, if
  // any.
  std::optional<std::string> Called(TimerSlot timer);
  // `timer`'s handler returned.
  void Returned(TimerSlot timer);

 private:
  struct Schedule {
    const char* name;      // "the clock"
    const char* callName;  // "clock call"
    std::int64_t intervalMs;
    std::int64_t earlyMs;  // how much the k-th call may come before k intervals
    std::int64_t lateMs;   // how much it may fall due after an interval
    bool on = false;
    std::int64_t onAfter = 0;  // the earliest it may have been turned on
    std::int64_t calls = 0;    // since then
    bool running = false;
    bool heldUp = false;   // events were played while its handler ran
    bool dueOpen = false;  // its latest due waits for the next event's time
    std::int64_t lastCall = 0;
    std::optional<std::int64_t> dueBy{};  // the latest it falls due, while free
    std::array<int, 3> passedBy{};        // calls of each timer since surely due
    std::int64_t dueAt = 0;               // in virtual time: its next call, while on
  };

  void Rearm(Schedule& s);
  // Virtual time's: the first timer on and free whose call is owed before a
  // call of `timer` (none: before any other input) at the time reached.
  std::optional<std::string> Owed(std::optional<std::size_t> timer) const;
  std::optional<std::string> CalledVirtual(std::size_t timer);

  bool virtual_;
  std::array<Schedule, 3> timers_;
  std::int64_t now_ = 0;
  std::size_t callsAtNow_ = 0;  // the events reached at now_
};

}  // namespace skorvane::replay

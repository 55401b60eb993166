#pragma once
// Two programs in one process, each on a thread of its own but never two at
// once: a side runs until it waits (Wait), then the other side runs, then the
// world's clock moves on by a step, and so on. Each side's code is written as
// a program's would be, with its waits where a program would wait for time
// to pass -- deep inside a box's loop as well as in its main loop -- and the
// whole runs the same every time: the turns come in a fixed order, and only
// one thread touches anything at a time.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

namespace skorvane::netmatch {

class Turns {
 public:
  using Body = std::function<void(int side)>;
  // Called with the new time when the clock moves on, before the sides run.
  using Advance = std::function<void(std::int64_t nowMs)>;

  // Runs both bodies to their ends, moving the clock by stepMs whenever both
  // wait, until both have returned or limitMs have passed (then Stopped()
  // holds and each side's next Wait returns at once). Rethrows what a side threw.
  void Run(const std::array<Body, 2>& bodies, const Advance& advance, std::int64_t stepMs,
           std::int64_t limitMs);

  // A side lets the clock move on; returns at the side's next turn.
  void Wait(int side);
  std::int64_t Now() const { return now_; }
  bool Stopped() const { return stopped_; }

 private:
  void PassOn(int from, std::unique_lock<std::mutex>& lock);
  static constexpr int World = 2;

  std::mutex mutex_;
  std::condition_variable turnChanged_;
  int turn_ = World;
  std::array<bool, 2> done_{};
  std::int64_t now_ = 0;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

}  // namespace skorvane::netmatch

/*
 * Lets two sides and a world step go on strictly one at a time, each side on its own thread and
 * the world on the caller's. A round is side 0, side 1, world, a finished side being left out. As
 * turn_ changes hands under the mutex, what the bodies and advance share needs no lock of its own.
 */
#include "tools/netmatch/turns.h"

#include <thread>

namespace skorvane::netmatch {

void Turns::PassOn(int from, std::unique_lock<std::mutex>&) {
  turn_ = (from == 0 && !done_[1]) ? 1 : World;
  turnChanged_.notify_all();
}

void Turns::Wait(int side) {
  std::unique_lock lock(mutex_);
  PassOn(side, lock);
  turnChanged_.wait(lock, [&] { return turn_ == side; });
}

void Turns::Run(const std::array<Body, 2>& bodies, const Advance& advance, std::int64_t stepMs,
                std::int64_t limitMs) {
  std::array<std::thread, 2> threads;
  for (int side = 0; side < 2; ++side) {
    threads[static_cast<std::size_t>(side)] = std::thread([this, side, &bodies] {
      {
        std::unique_lock lock(mutex_);
        turnChanged_.wait(lock, [&] { return turn_ == side; });
      }
      try {
        bodies[static_cast<std::size_t>(side)](side);
      } catch (...) {
        // An exception leaving the thread would end the program, so the first is kept for Run to
        // rethrow after the joins.
        std::unique_lock lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stopped_ = true;
      }
      std::unique_lock lock(mutex_);
      done_[static_cast<std::size_t>(side)] = true;
      PassOn(side, lock);
    });
  }
  {
    std::unique_lock lock(mutex_);
    advance(now_);
    for (;;) {
      turn_ = !done_[0] ? 0 : 1;
      turnChanged_.notify_all();
      turnChanged_.wait(lock, [&] { return turn_ == World; });
      if (done_[0] && done_[1]) break;
      // Only raises the flag: rounds go on until both bodies return, so they must watch Stopped.
      if (now_ >= limitMs) stopped_ = true;
      now_ += stepMs;
      advance(now_);
    }
  }
  for (std::thread& t : threads) t.join();
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace skorvane::netmatch

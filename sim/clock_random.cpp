/*
 * Seeds a generator from two clocks mixed by XOR and turns each of its outputs into a double.
 */
#include "sim/clock_random.h"

#include <chrono>

namespace skorvane {

ClockRandom::ClockRandom()
    : ClockRandom(
          static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

double ClockRandom::Draw() {
  // 53 random bits: uniform on [0, 1), never 1.
  ++drawn_;
  // One engine output per draw keeps drawn_ equal to the count that discard() must skip to reach
  // this point again.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace skorvane

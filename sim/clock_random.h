#pragma once
// The game's random source: one generator seeded once from the clock.

#include <cstdint>
#include <random>

#include "sim/tick_hooks.h"

namespace skorvane {

class ClockRandom final : public RandomSource {
 public:
  ClockRandom();
  explicit ClockRandom(std::uint64_t seed) : engine_(seed) {}
  double Draw() override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace skorvane

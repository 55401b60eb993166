#pragma once
// The game's random source: one generator seeded once from the clock. It
// keeps its seed and how many numbers it has given, which together are its
// whole state: a replay starts a fresh generator there.

#include <cstdint>
#include <random>

#include "sim/tick_hooks.h"

namespace skorvane {

class ClockRandom final : public RandomSource {
 public:
  ClockRandom();
  explicit ClockRandom(std::uint64_t seed) : engine_(seed), seed_(seed) {}
  // The generator of `seed` after `drawn` numbers.
  ClockRandom(std::uint64_t seed, std::uint64_t drawn) : engine_(seed), seed_(seed), drawn_(drawn) {
    engine_.discard(drawn);
  }
  double Draw() override;

  std::uint64_t Seed() const { return seed_; }
  std::uint64_t Drawn() const { return drawn_; }

 private:
  std::mt19937_64 engine_;
  std::uint64_t seed_;
  std::uint64_t drawn_ = 0;
};

}  // namespace skorvane

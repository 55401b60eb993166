#include <cmath>

#include "opponent/opponent.h"
#include "sim/numbers.h"

namespace skorvane {

// The fractions are the floats nearest their decimals.
const std::array<OpponentProfile, LevelCount> LevelProfiles = {{
    {10, 1.0f, 40, 0.2f, 0.4f, 0.5f},   // 0: for practice
    {20, 1.0f, 20, 0.9f, 0.2f, 0.65f},  // 1: the aggressive one
    {0, 0, 0, 0, 0, 0},                 // 2: the balanced type plays its own routine
    {20, 0.5f, 10, 0.2f, 0.9f, 0.7f},   // 3: good at defence
    {30, 0.7f, 30, 0.7f, 0.6f, 0.6f},   // 4: quick but careless
    {35, 0.7f, 5, 0.5f, 0.95f, 0.95f},  // 5: beat me if you can
}};

std::int32_t AttackLine(const OpponentProfile& profile) {
  return static_cast<std::int32_t>(RoundEven(D(profile.AttackDepth) * 200));
}

}  // namespace skorvane

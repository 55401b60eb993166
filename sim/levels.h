#pragma once
// The opponent's levels, 0 to 5: the match plays one at a time, the opponent
// has a way of playing for each, and the records keep one best win for each.

#include <cstdint>

namespace skorvane {

inline constexpr std::int16_t LevelCount = 6;
inline constexpr std::int16_t HighestLevel = LevelCount - 1;

}  // namespace skorvane

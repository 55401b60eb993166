#pragma once
// The opponent's levels, 0 to 5: the match plays one at a time, the opponent
// has a way of playing for each, and the records keep one best win for each.

namespace skorvane {

inline constexpr int LevelCount = 6;
inline constexpr int HighestLevel = LevelCount - 1;

}  // namespace skorvane

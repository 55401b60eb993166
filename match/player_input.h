#pragma once
// The pointer's input: movement over the rink or the side panel around it
// becomes the PlayerTarget of the next tick, which the player's mallet takes;
// presses come with the mouse buttons named here.

#include <cstdint>

#include "match/shell.h"
#include "sim/rink_model.h"

namespace skorvane {

inline constexpr double PlayerMinX = 15;
inline constexpr double PlayerMaxX = 225;
inline constexpr double PlayerMinY = 225.5;  // the mallet's edge 10.5 px below the centre line
inline constexpr double PlayerMaxY = 385;

// Mouse buttons as the press handler receives them.
inline constexpr std::int16_t LeftButton = 1;
inline constexpr std::int16_t RightButton = 2;
inline constexpr std::int16_t MiddleButton = 4;

// A pointer position (x, y) in the pixels of the surface `element`. Element 0 is
// taken as is, element 2 is first moved into rink pixels by the boxes' current
// offset; both are then held inside the player's half. Element 1 is ignored.
void TrackPointer(PlayerTarget& target, std::int16_t element, float x, float y, const Shell& shell);

}  // namespace skorvane

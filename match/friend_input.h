#pragma once
// The friend's pointer in a match between two players. The friend's screen
// shows the rink turned half a turn, so a pointer at x, y on it stands at
// 240 - x, 400 - y on the rules' rink. A move is taken on the friend's own
// surfaces as the player's is on the player's (a move over the side panel
// moved into rink pixels by the offset of the friend's window, one over the
// back buffer ignored), held inside the half the friend's screen shows below,
// by the player's bounds, and then turned into the rules' rink: the friend's
// target lies in the upper half, 15..225 across and 15..174.5 down.

#include "match/player_input.h"
#include "sim/rink_model.h"

namespace skorvane {

inline constexpr double FriendMinX = RinkWidth - PlayerMaxX;   // 15
inline constexpr double FriendMaxX = RinkWidth - PlayerMinX;   // 225
inline constexpr double FriendMinY = RinkHeight - PlayerMaxY;  // 15
inline constexpr double FriendMaxY = RinkHeight - PlayerMinY;  // 174.5

// `move` is in the friend's window; `target` is in the rules' rink.
void TrackFriendPointer(PlayerTarget& target, const PointerMove& move);

}  // namespace skorvane

#include "match/friend_input.h"

#include "sim/numbers.h"
#include "sim/tick_hooks.h"

namespace skorvane {

void TrackFriendPointer(PlayerTarget& target, const PointerMove& move) {
  const std::optional<RinkPlace> place = PointerOnRink(move);
  if (!place) return;
  // Held on the friend's screen first, then turned: the half-turn of a
  // clamped place is the clamped half-turn, and the bounds are exact.
  target.X = Store(RinkWidth - Clamp(place->x, PlayerMinX, PlayerMaxX));
  target.Y = Store(RinkHeight - Clamp(place->y, PlayerMinY, PlayerMaxY));
}

}  // namespace skorvane

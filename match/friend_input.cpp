#include "match/friend_input.h"

#include "sim/numbers.h"
#include "sim/tick_hooks.h"

namespace skorvane {

void TrackFriendPointer(PlayerTarget& target, const PointerMove& move) {
  double rinkX = move.x;
  double rinkY = move.y;
  if (move.over == Surface::SidePanel) {
    rinkX = D(move.x) - (move.rink.left - move.panel.left);
    rinkY = D(move.y) - (move.rink.top - move.panel.top);
  } else if (move.over != Surface::VisibleRink) {
    return;  // the back buffer is never on screen
  }
  // Held on the friend's screen first, then turned: the half-turn of a
  // clamped place is the clamped half-turn, and the bounds are exact.
  target.X = Store(RinkWidth - Clamp(rinkX, PlayerMinX, PlayerMaxX));
  target.Y = Store(RinkHeight - Clamp(rinkY, PlayerMinY, PlayerMaxY));
}

}  // namespace skorvane

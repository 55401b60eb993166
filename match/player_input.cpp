#include "match/player_input.h"

#include "sim/numbers.h"
#include "sim/tick_hooks.h"

namespace skorvane {

void TrackPointer(PlayerTarget& target, const PointerMove& move) {
  double rinkX = move.x;
  double rinkY = move.y;
  if (move.over == Surface::SidePanel) {
    rinkX = D(move.x) - (move.rink.left - move.panel.left);
    rinkY = D(move.y) - (move.rink.top - move.panel.top);
  } else if (move.over != Surface::VisibleRink) {
    return;  // the back buffer is never on screen
  }
  target.X = Store(Clamp(rinkX, PlayerMinX, PlayerMaxX));
  target.Y = Store(Clamp(rinkY, PlayerMinY, PlayerMaxY));
}

}  // namespace skorvane

/*
 * Turns a pointer event into the target of the player's mallet; a surface with no place on the
 * rink leaves the target as it was.
 */
#include "match/player_input.h"

#include "sim/numbers.h"
#include "sim/tick_hooks.h"

namespace skorvane {

std::optional<RinkPlace> PointerOnRink(const PointerMove& move) {
  if (move.over == Surface::SidePanel) {
    // With the rink at 40, 16, panel point 100, 300 becomes 60, 284.
    return RinkPlace{D(move.x) - (move.rink.left - move.panel.left),
                     D(move.y) - (move.rink.top - move.panel.top)};
  }
  if (move.over != Surface::VisibleRink) return std::nullopt;
  return RinkPlace{move.x, move.y};
}

void TrackPointer(PlayerTarget& target, const PointerMove& move) {
  const std::optional<RinkPlace> place = PointerOnRink(move);
  if (!place) return;
  target.X = Store(Clamp(place->x, PlayerMinX, PlayerMaxX));
  target.Y = Store(Clamp(place->y, PlayerMinY, PlayerMaxY));
}

}  // namespace skorvane

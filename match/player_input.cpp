#include "match/player_input.h"

#include "sim/numbers.h"
#include "sim/tick_hooks.h"

namespace skorvane {

void TrackPointer(PlayerTarget& target, std::int16_t element, float x, float y,
                  const Shell& shell) {
  double rinkX = x;
  double rinkY = y;
  if (element == SidePanel) {
    const BoxOrigin rink = shell.Origin(VisibleRink);
    const BoxOrigin panel = shell.Origin(SidePanel);
    rinkX = D(x) - (rink.Left - panel.Left);
    rinkY = D(y) - (rink.Top - panel.Top);
  } else if (element != VisibleRink) {
    return;  // the back buffer is never on screen
  }
  target.X = Store(Clamp(rinkX, PlayerMinX, PlayerMaxX));
  target.Y = Store(Clamp(rinkY, PlayerMinY, PlayerMaxY));
}

}  // namespace skorvane

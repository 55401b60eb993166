#pragma once
// The pointer's input: movement over the rink or the side panel around it
// becomes the PlayerTarget of the next tick, which the player's mallet takes;
// presses come with the mouse buttons named here.

#include <cstdint>
#include <optional>

#include "sim/rink_model.h"
#include "sim/tick_hooks.h"

namespace skorvane {

inline constexpr double PlayerMinX = 15;
inline constexpr double PlayerMaxX = 225;
inline constexpr double PlayerMinY = 225.5;  // the mallet's edge 10.5 px below the centre line
inline constexpr double PlayerMaxY = 385;

// The mouse buttons the game tells apart, with the codes the rules use.
enum class Button : std::int16_t { Left = 1, Right = 2, Middle = 4 };

// The left and top of a rink surface in the window's pixels.
struct BoxOrigin {
  int left = 0, top = 0;
};

// Where the window's layout puts the surfaces: the rink at 40, 16 on the panel.
inline constexpr BoxOrigin RinkAtLayout{40, 16};
inline constexpr BoxOrigin PanelAtLayout{0, 0};

// A pointer position over a surface, in that surface's own pixels, with the
// places of the rink and the panel in the window as they stood at the event.
struct PointerMove {
  Surface over = Surface::VisibleRink;
  float x = 0, y = 0;
  BoxOrigin rink = RinkAtLayout, panel = PanelAtLayout;
};

// A place in the rink's pixels, held in double as the rules work it out.
struct RinkPlace {
  double x = 0, y = 0;
};

// Where `move` stands on its window's rink: a move over the visible rink as
// is, one over the side panel moved into rink pixels by the surfaces' offset
// at the move; none for a move over the back buffer, never on screen.
std::optional<RinkPlace> PointerOnRink(const PointerMove& move);

// The pointer's place on the rink (PointerOnRink), held inside the player's
// half. A move over the back buffer is ignored.
void TrackPointer(PlayerTarget& target, const PointerMove& move);

}  // namespace skorvane

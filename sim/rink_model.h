#pragma once
// The rink: its fixed geometry, the puck, the two mallets and the player's
// pointer target, with the three bound helpers everything else uses.

#include <array>
#include <cstdint>

#include "sim/numbers.h"

namespace skorvane {

inline constexpr double RinkWidth = 240;
inline constexpr double RinkHeight = 400;
inline constexpr double PuckRadius = 10;
inline constexpr double MalletRadius = 15;
inline constexpr double ContactDistance = 25;
inline constexpr double SeparationDistance = 27;
inline constexpr float TickTime = 0.05f;  // the float nearest 0.05
inline constexpr int MaxEvents = 11;
inline constexpr float NoImpact = 100;
inline constexpr double Restitution = 0.85;
inline constexpr double GoalLeft = 80;
inline constexpr double GoalRight = 160;
inline constexpr double TopZoneEnd = 133;
inline constexpr double BottomZoneStart = 266;
inline constexpr double SmashSpeed = 2000;
inline constexpr double KickSpeed = 1000;

// Where the puck's centre turns at each wall.
inline constexpr double PuckMinX = PuckRadius;               // 10
inline constexpr double PuckMaxX = RinkWidth - PuckRadius;   // 230
inline constexpr double PuckMinY = PuckRadius;               // 10
inline constexpr double PuckMaxY = RinkHeight - PuckRadius;  // 390

// The rink's walls, with the codes the rules give them; a corner goes to the
// lower code.
enum class Wall : std::int16_t { None = -1, Left = 101, Right = 102, Top = 103, Bottom = 104 };

// Who scored, with the codes the rules give them.
enum class Goal : std::int16_t {
  None = -1,
  ForPlayer = 0,    // the puck entered the top goal
  ForOpponent = 1,  // the puck entered the bottom goal
};

struct Puck {
  float X = 0, Y = 0;
  float VX = 0, VY = 0;
  bool operator==(const Puck&) const = default;
};

struct Mallet {
  float X = 0, Y = 0;        // where it stands at the end of the tick
  float SubX = 0, SubY = 0;  // where the simulation has it within the tick
  float VX = 0, VY = 0;      // its velocity for the tick
  float Speed = 0;
  bool operator==(const Mallet&) const = default;
};

// Index 0 is the player's mallet (bottom), 1 the opponent's (top).
using Mallets = std::array<Mallet, 2>;
inline constexpr int PlayerMallet = 0;
inline constexpr int OpponentMallet = 1;

struct PlayerTarget {
  float X = 0, Y = 0;
  bool operator==(const PlayerTarget&) const = default;
};

// Everything the simulation moves, owned by the game for its whole run.
struct RinkModel {
  Puck puck;
  Mallets mallets;
  PlayerTarget target;
  bool operator==(const RinkModel&) const = default;
};

// a if a > b, otherwise b (b at equality).
constexpr double MaxOf(double a, double b) { return a > b ? a : b; }
// a if a < b, otherwise b (b at equality).
constexpr double MinOf(double a, double b) { return a < b ? a : b; }
// lo if v <= lo; otherwise hi if v >= hi; otherwise v.
constexpr double Clamp(double v, double lo, double hi) {
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return v;
}

// The match reset's placement for a rink surface of the given size: opponent's
// mallet, player's mallet, then the puck at rest. Mallet velocities and the
// pointer target are left alone.
void PlaceForMatchStart(RinkModel& model, double rinkWidth, double rinkHeight);

// Holds the puck's centre inside the rink, x then y, each clamped to its
// contact lines (PuckMinX..PuckMaxX, PuckMinY..PuckMaxY). Inline: the tick
// calls it at every move of the puck.
inline void HoldPuckInRink(Puck& puck) {
  puck.X = Store(MaxOf(MinOf(puck.X, PuckMaxX), PuckMinX));
  puck.Y = Store(MaxOf(MinOf(puck.Y, PuckMaxY), PuckMinY));
}

class RinkDrawing;

// The position before a new serve: the puck back on the centre spot at rest,
// the opponent's mallet back at its start, the player's mallet kept where the
// last tick left it; then the face-off drawing.
void ResetFaceOff(RinkModel& model, RinkDrawing& drawing);

// The remaining-time label click: the puck lies on the opponent mallet's
// centre, at rest.
void PlacePuckOnOpponent(RinkModel& model);

}  // namespace skorvane

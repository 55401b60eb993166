#pragma once
// A stand-in for the person at the mouse: a tracker with a human speed limit.
// Each tick it looks at the puck as it was a few ticks ago (its reaction
// time), picks a point to go to and moves the pointer toward it by at most
// MaxStep pixels. It shadows the puck's path on a guard line in front of its
// goal while the puck is in or coming into its half, steps in to hit it toward
// the opponent's goal when it is within reach, and otherwise falls back to a
// guard spot. A little jitter comes from its own generator, so a run is the
// same for the same seed, and on every standard library: each draw is worked
// out from the generator's raw 64 bits, never through a library
// distribution. The pointer reaches the game as mouse movement over
// the rink, so the game's own bounds apply.

#include <array>
#include <cstdint>
#include <random>

#include "match/match_controller.h"
#include "sim/rink_model.h"

namespace skorvane::headless {

struct PlayerStyle {
  double maxStep = 40;      // pointer pixels per tick (1600 px/s)
  int reactionTicks = 3;    // how old the puck it sees is, 0..MaxReactionTicks
  double jitter = 1.0;      // uniform error of each aim, +- pixels
  double guardY = 355;      // the guard line in front of its goal
  double reach = 70;        // how near the puck must be for it to step in
  double strikeDepth = 14;  // how far past the puck's centre a hit aims
};

class ScriptedPlayer {
 public:
  static constexpr int MaxReactionTicks = 15;

  ScriptedPlayer(PlayerStyle style, std::uint64_t seed);

  // Puts the pointer on the guard spot, as a hand lays the mouse down before
  // a match: the one move that is not limited.
  void TakePlace(MatchController& match);

  // One tick's look and move; writes the pointer through the rink's mouse-move
  // handler.
  void Act(const RinkModel& model, MatchController& match);

  const PlayerStyle& Style() const { return style_; }
  float PointerX() const { return pointerX_; }
  float PointerY() const { return pointerY_; }

 private:
  struct Aim {
    double x, y;
  };
  Aim ChooseAim(const Puck& seen) const;
  void MoveTo(float x, float y, MatchController& match);
  // One jitter draw, uniform on [-1, 1).
  double NextJitter();

  PlayerStyle style_;
  std::mt19937_64 engine_;
  std::array<Puck, MaxReactionTicks + 1> seen_{};  // the puck over the last ticks, a ring
  int newest_ = 0;
  bool seenAny_ = false;
  float pointerX_ = 120;
  float pointerY_ = 355;
};

}  // namespace skorvane::headless

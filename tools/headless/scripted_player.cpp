#include "tools/headless/scripted_player.h"

#include <algorithm>
#include <cmath>

#include "match/match_input.h"
#include "match/player_input.h"

namespace skorvane::headless {

namespace {

constexpr double CentreLine = RinkHeight / 2;
constexpr double GoalMouthX = RinkWidth / 2;
constexpr double SlowPuck = 120;  // below this speed it goes for the puck anywhere in its half

// Where a puck moving from (x, y) with (vx, vy), vy > 0, crosses the line y =
// lineY, folded back between the side walls.
double CrossingX(double x, double y, double vx, double vy, double lineY) {
  const double t = (lineY - y) / vy;
  double cx = x + vx * t;
  const double lo = PuckMinX;
  const double span = PuckMaxX - PuckMinX;
  double u = std::fmod(cx - lo, 2 * span);
  if (u < 0) u += 2 * span;
  cx = lo + (u <= span ? u : 2 * span - u);
  return cx;
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(PlayerStyle style, std::uint64_t seed)
    : style_(style), engine_(seed) {
  style_.reactionTicks = std::clamp(style_.reactionTicks, 0, MaxReactionTicks);
  style_.maxStep = std::max(style_.maxStep, 1.0);
  pointerY_ = static_cast<float>(style_.guardY);
}

void ScriptedPlayer::TakePlace(MatchController& match) {
  MoveTo(static_cast<float>(GoalMouthX), static_cast<float>(style_.guardY), match);
}

void ScriptedPlayer::MoveTo(float x, float y, MatchController& match) {
  match.Apply(PointerMove{.over = Surface::VisibleRink, .x = x, .y = y});
  // The pointer stays where the game holds the mallet, as a hand would stop
  // at the rink's edge rather than wander off.
  pointerX_ = static_cast<float>(Clamp(x, PlayerMinX, PlayerMaxX));
  pointerY_ = static_cast<float>(Clamp(y, PlayerMinY, PlayerMaxY));
}

double ScriptedPlayer::NextJitter() {
  // The top 53 of the 64 raw bits give a double on [0, 1) exactly (k / 2^53);
  // doubling it and taking 1 away is exact too.
  const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  return 2 * unit - 1;
}

ScriptedPlayer::Aim ScriptedPlayer::ChooseAim(const Puck& seen) const {
  const double px = seen.X, py = seen.Y, vx = seen.VX, vy = seen.VY;
  const double speed = std::hypot(vx, vy);
  const bool inMyHalf = py >= CentreLine;
  const bool coming = vy > 0 && py > CentreLine - 80;
  if (!inMyHalf && !coming) {
    // Back to the guard spot, leaning a little toward the puck's side.
    return {GoalMouthX + (px - GoalMouthX) * 0.3, style_.guardY};
  }
  const double gap = std::hypot(px - pointerX_, py - pointerY_);
  const bool reachable = inMyHalf && (gap < style_.reach || speed < SlowPuck);
  if (reachable) {
    if (pointerY_ > py + 5 || py > PlayerMaxY - 10) {
      // Through the puck toward the opponent's goal.
      const double dx = GoalMouthX - px, dy = 0 - py;
      const double length = std::max(std::hypot(dx, dy), 1.0);
      return {px + dx / length * style_.strikeDepth, py + dy / length * style_.strikeDepth};
    }
    // The puck is level with or behind the mallet: get behind it first.
    const double side = pointerX_ < px ? -1 : 1;
    return {px + side * 30, py + 35};
  }
  if (vy > 0) return {CrossingX(px, py, vx, vy, style_.guardY), style_.guardY};
  return {px, style_.guardY};
}

void ScriptedPlayer::Act(const RinkModel& model, MatchController& match) {
  if (!seenAny_) {
    seen_.fill(model.puck);
    seenAny_ = true;
  }
  newest_ = (newest_ + 1) % static_cast<int>(seen_.size());
  seen_[static_cast<std::size_t>(newest_)] = model.puck;
  const int size = static_cast<int>(seen_.size());
  const Puck& seen =
      seen_[static_cast<std::size_t>((newest_ - style_.reactionTicks + size) % size)];

  Aim aim = ChooseAim(seen);
  aim.x += NextJitter() * style_.jitter;
  aim.y += NextJitter() * style_.jitter;
  aim.x = Clamp(aim.x, PlayerMinX, PlayerMaxX);
  aim.y = Clamp(aim.y, PlayerMinY, PlayerMaxY);

  double dx = aim.x - pointerX_, dy = aim.y - pointerY_;
  const double distance = std::hypot(dx, dy);
  if (distance > style_.maxStep) {
    // A hair short of the limit, so that rounding to floats cannot pass it.
    const double scale = (style_.maxStep - 1e-3) / distance;
    dx *= scale;
    dy *= scale;
  }
  MoveTo(static_cast<float>(pointerX_ + dx), static_cast<float>(pointerY_ + dy), match);
}

}  // namespace skorvane::headless

/*
 * Solves, for constant velocities, when the puck's centre reaches a wall line or comes within 25
 * of a mallet, and changes the puck when it does. The predictions only read the model and answer
 * NoImpact (100, far beyond a tick) when there is nothing to meet. The responses act on the puck
 * where it stands, so the caller must first move puck and mallets to the contact time. Mallets are
 * taken at SubX, SubY throughout.
 */
#include "sim/collision.h"

#include <cmath>

#include "sim/numbers.h"

namespace skorvane {

namespace {
constexpr double Pi = 3.14159;  // the rink's own approximation, used by every angle
// The edges of a goal mouth within which a puck moving away from the edge
// bounces instead of dropping in.
const float MouthInnerLeft = Store(GoalLeft + 1 / std::sqrt(2.0));    // 80.70710754
const float MouthInnerRight = Store(GoalRight - 1 / std::sqrt(2.0));  // 159.29289246
}  // namespace

float TimeToWall(const Puck& puck, Wall wall) {
  float t = NoImpact;
  switch (wall) {
    case Wall::Left:
      // Only a puck heading for the wall can meet it: X = 30 with VX = -400 has 20 to go and gives
      // 0.05.
      if (puck.VX < 0) t = Store(-(D(puck.X) - PuckRadius) / puck.VX);
      break;
    case Wall::Right:
      if (puck.VX > 0) t = Store((RinkWidth - puck.X - PuckRadius) / puck.VX);
      break;
    case Wall::Top:
      if (puck.VY < 0) t = Store(-(D(puck.Y) - PuckRadius) / puck.VY);
      break;
    case Wall::Bottom:
      if (puck.VY > 0) t = Store((RinkHeight - puck.Y - PuckRadius) / puck.VY);
      break;
    default:
      break;
  }
  // A puck already past the line gives a negative time, which counts as no impact; exactly on the
  // line stays 0.
  if (t < 0) t = NoImpact;
  return t;
}

WallTime EarliestWall(const Puck& puck) {
  WallTime earliest{TickTime, Wall::None};
  // The four walls in code order, so that a corner goes to the lower code.
  for (auto code = static_cast<std::int16_t>(Wall::Left);
       code <= static_cast<std::int16_t>(Wall::Bottom); ++code) {
    const auto wall = static_cast<Wall>(code);
    const float t = TimeToWall(puck, wall);
    if (t < earliest.time) earliest = {t, wall};
  }
  return earliest;
}

float TimeToMallet(const RinkModel& model, int k) {
  const Puck& puck = model.puck;
  const Mallet& mallet = model.mallets[k];
  const float dx = Store(D(mallet.SubX) - puck.X);
  const float dy = Store(D(mallet.SubY) - puck.Y);
  const float dvx = Store(D(mallet.VX) - puck.VX);
  const float dvy = Store(D(mallet.VY) - puck.VY);
  const float a = Store(D(dvx) * dvx + D(dvy) * dvy);
  // With no relative velocity the gap never changes, and the divisions by 2a below would be by
  // zero.
  if (a == 0) return NoImpact;
  const float b = Store(2 * (D(dx) * dvx + D(dy) * dvy));
  const float c = Store(D(dx) * dx + D(dy) * dy - ContactDistance * ContactDistance);
  const float disc = Store(D(b) * b - 4 * D(a) * c);
  if (disc <= 0) return NoImpact;
  const double root = std::sqrt(D(disc));
  // Roots of |d + dv * t| = 25, entry first. A mallet 45 below the puck and closing at 400 gives a
  // = 160000, b = -36000, c = 1400, so t1 = 0.05 and t2 = 0.175.
  const float t1 = Store((-D(b) - root) / (2 * D(a)));
  const float t2 = Store((-D(b) + root) / (2 * D(a)));
  const float t = t1 >= 0 ? t1 : t2;
  return t <= 0 ? NoImpact : t;
}

Goal CheckGoal(const Puck& puck, int testedMallet) {
  // Only x is checked, not which wall was met: at a side wall x is 10 or 230, outside 80..160, so
  // that is never a goal.
  if (puck.X < GoalLeft || puck.X > GoalRight) return Goal::None;
  if (puck.X < MouthInnerLeft && puck.VX > 0) return Goal::None;
  if (puck.X > MouthInnerRight && puck.VX < 0) return Goal::None;
  // The tested mallet stands for its end of the rink: the player's for the bottom goal, the
  // opponent's for the top one.
  if (testedMallet == PlayerMallet) return puck.VY > 0 ? Goal::ForOpponent : Goal::None;
  return puck.VY < 0 ? Goal::ForPlayer : Goal::None;
}

void BounceWall(Puck& puck, Wall wall) {
  if (wall == Wall::Left || wall == Wall::Right) {
    puck.VX = -puck.VX;
  } else {
    puck.VY = -puck.VY;
  }
  puck.VX = Store(D(puck.VX) * Restitution);
  puck.VY = Store(D(puck.VY) * Restitution);
}

float DirectionAngle(float x1, float y1, float x2, float y2) {
  const float dx = Store(D(x2) - x1);
  const float dy = Store(D(y2) - y1);
  double angle;
  if (dx == 0 && dy > 0) {
    angle = Pi / 2;
  } else if (dx == 0 && dy < 0) {
    angle = -Pi / 2;
  } else if (dx < 0 && dy > 0) {
    // atan covers only the right half plane, so a negative dx needs half a turn more: (-1, 1)
    // gives -0.785 + 3.14159, about 2.356.
    angle = std::atan(D(dy) / dx) + Pi;
  } else if (dx < 0 && dy < 0) {
    angle = std::atan(D(dy) / dx) - Pi;
  } else if (dx == 0 && dy == 0) {
    // Coinciding centres have no direction; angle 0 makes SeparatePuck push the puck to the right.
    angle = 0;
  } else if (dx < 0 && dy == 0) {
    angle = Pi;
  } else {
    angle = std::atan(D(dy) / dx);
  }
  return Store(angle);
}

void SeparatePuck(RinkModel& model) {
  Puck& puck = model.puck;
  int k = -1;
  for (int i = 0; i < 2; ++i) {
    const Mallet& m = model.mallets[i];
    const double ddx = D(m.SubX) - puck.X;
    const double ddy = D(m.SubY) - puck.Y;
    const float gap = Store(ddx * ddx + ddy * ddy - ContactDistance * ContactDistance);
    // If both mallets overlap the puck, the later index, the opponent's, wins.
    if (gap < 0) k = i;
  }
  if (k == -1) return;
  const Mallet& m = model.mallets[k];
  const float a = DirectionAngle(m.SubX, m.SubY, puck.X, puck.Y);
  puck.X = Store(m.SubX + std::cos(D(a)) * SeparationDistance);
  puck.Y = Store(m.SubY + std::sin(D(a)) * SeparationDistance);
  // Near a wall this clamp can leave the puck closer to the mallet than SeparationDistance.
  HoldPuckInRink(puck);
}

void BounceMallet(RinkModel& model, int k) {
  Puck& puck = model.puck;
  const Mallet& m = model.mallets[k];
  const float a = DirectionAngle(m.SubX, m.SubY, puck.X, puck.Y);
  const float s = Store(std::sin(D(a)));
  const float c = Store(std::cos(D(a)));
  // Works along the line from mallet to puck: um and up are the mallet's and the puck's speeds on
  // it, vp the puck's speed across it, which is kept. With the puck straight below, a mallet at VY
  // = 200 and a puck at VY = -300 give un = 500, so the puck leaves downwards at 500.
  const float um = Store(D(m.VY) * s + D(m.VX) * c);
  const float up = Store(D(c) * puck.VX + D(s) * puck.VY);
  const float vp = Store(-D(s) * puck.VX + D(c) * puck.VY);
  const float un = Store(D(um) - up);
  if (um != 0 || un != 0) {
    puck.VX = Store(D(c) * un - D(s) * vp);
    puck.VY = Store(D(c) * vp + D(s) * un);
  } else {
    puck.VX = Store((D(c) * un - D(s) * vp) * 0.85);
    puck.VY = Store((D(c) * vp + D(s) * un) * 0.85);
  }
}

}  // namespace skorvane

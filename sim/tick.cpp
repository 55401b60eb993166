/*
 * Resolves a tick as a chain of contacts, each found by asking which comes first, the next wall or
 * the one mallet chosen for this tick. Mallet velocities are derived from the gap between a
 * sub-step place (SubX, SubY) and an end place (X, Y), so the opponent has to move before the tick
 * is resolved. Each contact advances puck and mallets to its moment and takes that time off what
 * remains; whatever is left is then simulated in one piece. A goal leaves early and skips that
 * last part.
 */
#include "sim/tick.h"

#include <array>
#include <cmath>

#include "sim/collision.h"
#include "sim/numbers.h"

namespace skorvane {

void AdvancePuck(Puck& puck, float t) {
  puck.X = Store(D(puck.X) + D(puck.VX) * t);
  puck.Y = Store(D(puck.Y) + D(puck.VY) * t);
  HoldPuckInRink(puck);
}

void AdvanceMallets(Mallets& mallets, float t) {
  for (Mallet& m : mallets) {
    m.SubX = Store(D(m.SubX) + D(m.VX) * t);
    m.SubY = Store(D(m.SubY) + D(m.VY) * t);
  }
}

namespace {

// Squared distance from the puck to a mallet's end position, in double.
double SquaredGapToMallet(const Puck& puck, const Mallet& m) {
  const double dx = D(puck.X) - m.X;
  const double dy = D(puck.Y) - m.Y;
  return dx * dx + dy * dy;
}

constexpr double ContactSquared = ContactDistance * ContactDistance;

// Holds the state of a single tick. puck_ refers to model_.puck, so what the helpers change
// through the model is seen here at once.
class Tick {
 public:
  Tick(RinkModel& model, TickHooks& hooks) : model_(model), puck_(model.puck), hooks_(hooks) {}

  void Run() {
    Mallets& mallets = model_.mallets;
    remaining_ = TickTime;
    // Kept before anything moves, as the previous places that DrawMallet restores.
    for (int i = 0; i < 2; ++i) {
      drawnX_[i] = mallets[i].SubX;
      drawnY_[i] = mallets[i].SubY;
    }
    mallets[PlayerMallet].X = model_.target.X;
    mallets[PlayerMallet].Y = model_.target.Y;
    for (Mallet& m : mallets) {
      m.VX = Store((D(m.X) - m.SubX) / D(TickTime));
      m.VY = Store((D(m.Y) - m.SubY) / D(TickTime));
      m.Speed = Store(std::sqrt(D(m.VX) * m.VX + D(m.VY) * m.VY));
    }
    tested_ = ChooseTestedMallet();

    // Time left over after MaxEvents rounds is not lost; the free advance below uses it.
    for (int iteration = 0; iteration < MaxEvents; ++iteration) {
      SeparatePuck(model_);
      const WallTime wall = EarliestWall(puck_);
      const float tM = TimeToMallet(model_, tested_);
      // Both comparisons are strict, so a tie between wall and mallet goes to the mallet, and a
      // contact exactly at the end of the remaining time is not an event.
      if (wall.time < tM && wall.time < remaining_) {
        if (WallEvent(wall)) return;  // a goal ends the tick
      } else if (tM <= wall.time && tM < remaining_) {
        MalletEvent(tM);
      }
    }

    AdvancePuck(puck_, remaining_);
    // A kick gives the puck speed, so the second call finds it moving and leaves it alone.
    KickIfResting(mallets[PlayerMallet]);
    KickIfResting(mallets[OpponentMallet]);
    if (SquaredGapToMallet(puck_, mallets[OpponentMallet]) < ContactSquared) {
      puck_.Y = Store(D(puck_.Y) + 10);
    }

    hooks_.drawing.DrawPuck(puck_.X, puck_.Y);
    for (int i = 0; i < 2; ++i) {
      hooks_.drawing.DrawMallet(i, mallets[i].X, mallets[i].Y, drawnX_[i], drawnY_[i]);
    }
    // Only the player's mallet catches up here; the opponent's does so in its own move at the
    // start of the next tick.
    mallets[PlayerMallet].SubX = mallets[PlayerMallet].X;
    mallets[PlayerMallet].SubY = mallets[PlayerMallet].Y;
  }

 private:
  // The one mallet whose contacts this tick tests, from the puck's y at the start.
  int ChooseTestedMallet() const {
    if (puck_.Y <= TopZoneEnd) return OpponentMallet;
    if (puck_.Y >= BottomZoneStart) return PlayerMallet;
    const float t1 = TimeToMallet(model_, OpponentMallet);
    const float t0 = TimeToMallet(model_, PlayerMallet);
    // Between the two zones the mallet that would be met sooner is tested, and a tie goes to the
    // opponent.
    return t0 < t1 ? PlayerMallet : OpponentMallet;
  }

  // Returns true when the contact was a goal, which ends the tick.
  bool WallEvent(const WallTime& wall) {
    AdvanceMallets(model_.mallets, wall.time);
    AdvancePuck(puck_, wall.time);
    hooks_.drawing.DrawPuck(puck_.X, puck_.Y);
    hooks_.sounds.Play(SoundCue::MeetWall);
    const Goal goal = CheckGoal(puck_, tested_);
    if (goal != Goal::None) {
      // remaining_ has not been reduced yet, so the time of this contact is taken off here.
      GoalSequence(goal, Store(D(remaining_) - wall.time));
      return true;
    }
    SeparatePuck(model_);
    BounceWall(puck_, wall.wall);
    remaining_ = Store(D(remaining_) - wall.time);
    return false;
  }

  void MalletEvent(float tM) {
    Mallets& mallets = model_.mallets;
    AdvanceMallets(mallets, tM);
    AdvancePuck(puck_, tM);
    hooks_.drawing.DrawPuck(puck_.X, puck_.Y);
    for (int i = 0; i < 2; ++i) {
      hooks_.drawing.DrawMallet(i, mallets[i].SubX, mallets[i].SubY, drawnX_[i], drawnY_[i]);
    }
    // The closing speed must be read before BounceMallet changes the puck and before the loop
    // below clears the mallets' velocities.
    const Mallet& hitter = mallets[tested_];
    const double rvx = D(hitter.VX) - puck_.VX;
    const double rvy = D(hitter.VY) - puck_.VY;
    const double relativeSpeed = std::sqrt(rvx * rvx + rvy * rvy);
    hooks_.sounds.Play(relativeSpeed > SmashSpeed ? SoundCue::Smash : SoundCue::Hit);
    SeparatePuck(model_);
    BounceMallet(model_, tested_);
    if (hitter.Speed != 0) AdvancePuck(puck_, Store(D(remaining_) - tM));
    for (int i = 0; i < 2; ++i) {
      Mallet& m = mallets[i];
      drawnX_[i] = m.SubX;
      drawnY_[i] = m.SubY;
      // Both mallets jump to their end places and stop, so later advances in this tick leave them
      // there.
      m.SubX = m.X;
      m.SubY = m.Y;
      m.VX = 0;
      m.VY = 0;
      m.Speed = 0;
    }
    remaining_ = Store(D(remaining_) - tM);
  }

  // The puck drops into the goal over the rest of the tick, then the goal is handed over.
  void GoalSequence(Goal goal, float r) {
    const double sign = puck_.VY / std::fabs(D(puck_.VY));
    puck_.X = Store(Clamp(D(puck_.X) + D(puck_.VX) * r, 90, 150));
    // Y moves by the whole speed, not just VY: with VX 3 and VY -4 it changes by -5 * r.
    puck_.Y =
        Store(D(puck_.Y) + sign * std::sqrt(D(puck_.VX) * puck_.VX + D(puck_.VY) * puck_.VY) * r);
    hooks_.drawing.DrawPuckOn(Surface::VisibleRink, puck_.X, puck_.Y);
    puck_.X = Store(Clamp(D(puck_.X) + D(puck_.VX) * r, 90, 150));
    puck_.Y = Store(D(puck_.Y) + 20 * sign);
    hooks_.drawing.RedrawRink(model_);
    hooks_.sounds.Play(SoundCue::GoalDrop);
    hooks_.goals.OnGoal(goal);
  }

  // A puck at rest against a mallet is kicked free across or down the rink.
  void KickIfResting(const Mallet& m) {
    if (SquaredGapToMallet(puck_, m) < ContactSquared && puck_.VX == 0 && puck_.VY == 0) {
      // A number is drawn only when a kick happens, so resting contacts affect the random
      // sequence. The angle stays between 0 and just under pi, so VY is never negative: a draw of
      // 0.5 sends the puck almost straight towards larger y.
      const double r = hooks_.random.Draw();
      const float theta = Store(r * 3.1415);
      puck_.VX = Store(KickSpeed * std::cos(D(theta)));
      puck_.VY = Store(KickSpeed * std::sin(D(theta)));
    }
  }

  RinkModel& model_;
  Puck& puck_;
  TickHooks& hooks_;
  float remaining_ = TickTime;
  std::array<float, 2> drawnX_{};
  std::array<float, 2> drawnY_{};
  int tested_ = OpponentMallet;
};

}  // namespace

void ResolveTick(RinkModel& model, TickHooks& hooks) { Tick(model, hooks).Run(); }

void StepSimulation(RinkModel& model, OpponentMove& opponent, TickHooks& hooks) {
  opponent.MoveOpponent(model, hooks.random);
  ResolveTick(model, hooks);
}

}  // namespace skorvane

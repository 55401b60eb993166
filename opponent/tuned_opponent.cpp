// The tuned opponent: a small decision machine that picks a target for its
// mallet, walks there a fixed number of pixels per tick, and decides afresh on
// every tick it is not walking. It first walks sideways to an interception
// point on its own line, becomes ready there, and only then may strike at the
// approaching puck at double speed.

#include <cmath>
#include <cstdint>

#include "opponent/opponent.h"
#include "sim/numbers.h"

namespace skorvane {

namespace {

// Target bounds of interceptions and strikes, and the mallet's own bounds.
constexpr double TargetMinX = 30, TargetMaxX = 225;
constexpr double StrikeMinY = 15, StrikeMaxY = 185;
constexpr double MalletMinX = 15, MalletMaxX = 225;
constexpr double MalletMinY = 15, MalletMaxY = 185;
constexpr double TunedGuardY = 45;  // where the mallet hangs back while the puck moves away
constexpr double GoalY = 15;        // the fall-back line in front of the goal mouth
constexpr double MiddleX = 120;
constexpr double CrawlSpeed = 15;
constexpr double CentreLine = 200;

// An event of probability p (the float nearest its decimal) happens when r < p.
bool Chance(double r, float p) { return r < D(p); }

std::int32_t Whole(double v) { return ToWhole<std::int32_t>(v); }

class TunedOpponent {
 public:
  TunedOpponent(const OpponentProfile& profile, RinkModel& model, OpponentIntent& intent,
                RandomSource& random)
      : profile_(profile),
        puck_(model.puck),
        mallet_(model.mallets[OpponentMallet]),
        intent_(intent),
        random_(random) {}

  void Move() {
    mallet_.SubX = mallet_.X;
    mallet_.SubY = mallet_.Y;

    if (puck_.VX == 0 && puck_.VY == 0) {
      intent_.Moving = intent_.Fast = intent_.StrikeReady = intent_.ReadyOnArrival = false;
    }
    if (std::fabs(D(puck_.VY)) < CrawlSpeed && puck_.Y < CentreLine) ChaseCrawlingPuck();
    if (!intent_.Moving) Decide();
    if (intent_.Moving) Walk();

    mallet_.X = Store(Clamp(mallet_.X, MalletMinX, MalletMaxX));
    mallet_.Y = Store(Clamp(mallet_.Y, MalletMinY, MalletMaxY));
  }

 private:
  bool PuckOnPlayersSide() const { return D(puck_.Y) - mallet_.Y > 0; }

  // A crawling puck in the opponent's half takes over from any walk.
  void ChaseCrawlingPuck() {
    intent_.TargetX = Whole(RoundEven(puck_.X));
    intent_.TargetY = Whole(RoundEven(puck_.Y));
    intent_.Moving = true;
    intent_.Fast = false;
    intent_.StrikeReady = false;
    intent_.ReadyOnArrival = true;
  }

  void Decide() {
    if (puck_.VY >= 0) {
      HangBack();
    } else if (intent_.StrikeReady) {
      ConsiderStrike();
    } else {
      React();
    }
  }

  // The puck is not approaching: wait in front of the goal or hang back.
  void HangBack() {
    if (PuckOnPlayersSide()) {
      const double r = random_.Draw();
      intent_.TargetX =
          Whole(Chance(r, profile_.Alertness) ? RoundEven((D(mallet_.X) + MiddleX) / 2)
                                              : RoundEven(puck_.X));
      intent_.TargetY = static_cast<std::int32_t>(TunedGuardY);
    } else {
      intent_.TargetY = static_cast<std::int32_t>(GoalY);
    }
    intent_.Moving = true;
    intent_.Fast = false;
    intent_.StrikeReady = false;
    intent_.ReadyOnArrival = false;
  }

  // Ready at an interception point: strike at a puck that comes in steeply
  // within the strike zone.
  void ConsiderStrike() {
    if (D(puck_.Y) >= AttackLine(profile_)) {
      intent_.Moving = false;
      intent_.Fast = false;
      return;
    }
    if (!(2 * std::fabs(D(puck_.VY)) > std::fabs(D(puck_.VX)))) return;  // comes in flat: wait
    const double r = random_.Draw();
    if (Chance(r, profile_.AttackChance)) {
      const double x = RoundEven(0.55 * puck_.X + 0.45 * mallet_.X);
      const double y = RoundEven(0.55 * puck_.Y + 0.45 * mallet_.Y);
      intent_.TargetX = Whole(Clamp(x, TargetMinX, TargetMaxX));
      intent_.TargetY = Whole(Clamp(y, StrikeMinY, StrikeMaxY));
      intent_.StrikeReady = false;
      intent_.Fast = true;
      intent_.Moving = true;
    } else {
      intent_.Moving = false;
      intent_.Fast = false;
    }
  }

  // The puck approaches and the mallet is not ready: notice it, then intercept
  // it on the mallet's own line or fall back.
  void React() {
    const double r1 = random_.Draw();
    if (!Chance(r1, profile_.Alertness)) return;  // not noticed yet
    const double r2 = random_.Draw();
    if (PuckOnPlayersSide() && Chance(r2, profile_.Alertness)) {
      Intercept();
    } else {
      const double r6 = random_.Draw();
      if (Chance(r6, profile_.RetreatChance)) {
        intent_.TargetX = static_cast<std::int32_t>(MiddleX);
        intent_.TargetY = static_cast<std::int32_t>(GoalY);
      }
      intent_.Fast = false;
      intent_.Moving = true;
      intent_.StrikeReady = false;
      intent_.ReadyOnArrival = false;
    }
  }

  void Intercept() {
    intent_.TargetY = Whole(RoundEven(mallet_.Y));
    // Where the puck's straight path crosses the mallet's line. It can be far
    // outside the rink (a nearly flat puck), so it is held as a double.
    const float t = Store((D(mallet_.Y) - puck_.Y) / puck_.VY);
    double x = RoundEven(D(puck_.X) + D(t) * puck_.VX);
    // One reflection at the rink's edges.
    if (x >= -240 && x <= 0) {
      x = -x;
      intent_.ReadyOnArrival = true;
    } else if (x >= 240 && x <= 480) {
      x = 480 - x;
      intent_.ReadyOnArrival = true;
    } else if (x > 0 && x < 240) {
      intent_.ReadyOnArrival = true;
    } else if (x < -240 || x > 480) {
      // Beyond one reflection: hopeless, perhaps recentre, perhaps fall back.
      const double r3 = random_.Draw();
      if (Chance(r3, profile_.Alertness)) x = MiddleX;
      const double r4 = random_.Draw();
      if (Chance(r4, profile_.RetreatChance)) intent_.TargetY = static_cast<std::int32_t>(GoalY);
      intent_.ReadyOnArrival = false;
    }
    const double r5 = random_.Draw();
    const double aimed = RoundEven((r5 - 0.5) * profile_.AimSpread + x);
    intent_.TargetX = Whole(Clamp(aimed, TargetMinX, TargetMaxX));
    intent_.Fast = false;
    intent_.Moving = true;
    intent_.StrikeReady = false;
  }

  // A step of at most about s pixels toward the target; arrival is strict.
  void Walk() {
    // The deltas are whole numbers that fit 16 bits in play, where every
    // product and sum below is exact in double; doubles also keep any wilder
    // state from overflowing.
    const double dx = RoundEven(D(intent_.TargetX) - mallet_.X);
    const double dy = RoundEven(D(intent_.TargetY) - mallet_.Y);
    const double s = RoundEven(intent_.Fast ? 2 * D(profile_.StepSize) : D(profile_.StepSize));
    const double gap = dx * dx + dy * dy;
    if (s * s > gap) {
      mallet_.X = Store(intent_.TargetX);
      mallet_.Y = Store(intent_.TargetY);
      intent_.Moving = false;
      intent_.StrikeReady = intent_.ReadyOnArrival;
      intent_.ReadyOnArrival = false;
      return;
    }
    const double d = RoundEven(std::sqrt(gap));
    if (d == 0) return;
    // The integer products divided as 32-bit floats, then rounded per axis.
    const float stepX = Store((s * dx) / d);
    const float stepY = Store((s * dy) / d);
    mallet_.X = Store(D(mallet_.X) + RoundEven(stepX));
    mallet_.Y = Store(D(mallet_.Y) + RoundEven(stepY));
  }

  const OpponentProfile& profile_;
  const Puck& puck_;
  Mallet& mallet_;
  OpponentIntent& intent_;
  RandomSource& random_;
};

}  // namespace

void MoveTunedOpponent(const OpponentProfile& profile, RinkModel& model, OpponentIntent& intent,
                       RandomSource& random) {
  TunedOpponent(profile, model, intent, random).Move();
}

}  // namespace skorvane

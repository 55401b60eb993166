// Level 2: a fixed routine without draws or memory. It shadows the puck
// sideways on a guard line near its goal and, in line with a puck just in
// front of it, jumps onto the puck's line and sidesteps away: a swiping hit.

#include <cmath>

#include "opponent/opponent.h"
#include "sim/numbers.h"

namespace skorvane {

namespace {
constexpr double CrawlSpeed = 15;
constexpr double CentreLine = 200;
constexpr double ChaseStep = 30;
constexpr double ChaseLimitY = 185;
constexpr double InLineTolerance = 4.5;
constexpr double SideStep = 12;
constexpr double BalancedGuardY = 40;
constexpr double RetreatY = 15;
constexpr double RetreatBelowY = 24;
constexpr double Dodge = 30;
constexpr double MinX = 30, MaxX = 210;
}  // namespace

void MoveBalancedOpponent(RinkModel& model) {
  const Puck& puck = model.puck;
  Mallet& m = model.mallets[OpponentMallet];
  m.SubX = m.X;
  m.SubY = m.Y;

  // A crawling puck in front: jump toward it, onto its x.
  if (std::fabs(D(puck.VY)) < CrawlSpeed && puck.Y < CentreLine && m.Y < puck.Y) {
    m.Y = Store(MinOf(D(m.Y) + ChaseStep, ChaseLimitY));
    m.X = puck.X;
    return;
  }

  if (D(puck.X) - m.X > InLineTolerance) {
    m.X = Store(D(m.X) + SideStep);
  } else if (D(m.X) - puck.X > InLineTolerance) {
    m.X = Store(D(m.X) - SideStep);
  }

  if (std::fabs(D(puck.X) - m.X) < InLineTolerance) {
    const double p = RoundEven(puck.Y);
    if (p >= 40 && p <= 60) {
      m.Y = 60;
    } else if (p >= 60 && p <= 70) {
      m.Y = 70;
    } else {
      m.Y = BalancedGuardY;
    }
  } else {
    m.Y = Store(puck.Y < RetreatBelowY ? RetreatY : BalancedGuardY);
  }

  const double gx = D(m.X) - puck.X;
  const double gy = D(m.Y) - puck.Y;
  if (gx * gx + gy * gy < ContactDistance * ContactDistance) {
    m.X = Store(D(puck.X) - m.X > 0 ? D(m.X) - Dodge : D(m.X) + Dodge);
  }

  m.X = Store(MinOf(MaxOf(m.X, MinX), MaxX));
}

}  // namespace skorvane

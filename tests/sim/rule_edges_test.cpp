// Edges of the rules where a comparison's equality case decides the result:
// a value exactly at a bound, a puck without speed toward a goal.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/collision.h"
#include "sim/rink_model.h"

namespace skorvane {
namespace {

TEST(ClampAtABound, GivesTheBoundItselfSoASignedZeroBoundWins) {
  // The value equals the bound but has the other sign: only which of the two
  // comes back shows, and a stored -0 would read back as "-0".
  struct Case {
    double v, lo, hi;
    bool negative;  // the sign of the result
  } const cases[] = {
      {-0.0, 0.0, 1.0, false},  // at the lower bound: lo
      {0.0, -0.0, 1.0, true},
      {0.0, -1.0, -0.0, true},  // at the upper bound: hi
      {-0.0, -1.0, 0.0, false},
  };
  for (const Case& c : cases) {
    const double got = Clamp(c.v, c.lo, c.hi);
    EXPECT_EQ(got, 0.0);
    EXPECT_EQ(std::signbit(got), c.negative) << c.v << " in " << c.lo << ".." << c.hi;
  }
}

TEST(CheckGoalOfAStillPuck, NoGoalWithoutSpeedIntoTheMouth) {
  // Inside either mouth, whichever mallet is tested: a puck that does not move
  // toward the goal line scores nothing, however it moves sideways.
  for (const float vx : {0.0f, 50.0f, -50.0f}) {
    for (const float y : {10.0f, 390.0f}) {
      for (const int tested : {PlayerMallet, OpponentMallet}) {
        const Puck puck{120, y, vx, 0};
        EXPECT_EQ(CheckGoal(puck, tested), Goal::None)
            << "y " << y << " vx " << vx << " tested " << tested;
      }
    }
  }
}

}  // namespace
}  // namespace skorvane

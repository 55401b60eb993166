// Impact prediction, the goal test and the collision responses.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/collision.h"
#include "sim/numbers.h"
#include "sim/rink_model.h"

namespace skorvane {
namespace {

Puck PuckAt(float x, float y, float vx = 0, float vy = 0) { return Puck{x, y, vx, vy}; }

TEST(TimeToWall, GivesTheTimeToEachContactLineOrNoImpact) {
  struct Case {
    Puck puck;
    Wall wall;
    float want;
  } cases[] = {
      {PuckAt(10, 200, -100, 0), Wall::Left, 0},      // on the line, moving in: contact at once
      {PuckAt(10, 200, 0, 0), Wall::Left, NoImpact},  // not moving toward it
      {PuckAt(110, 200, -200, 0), Wall::Left, 0.5f},
      {PuckAt(110, 200, 200, 0), Wall::Left, NoImpact},
      {PuckAt(130, 200, 200, 0), Wall::Right, 0.5f},
      {PuckAt(110, 110, 0, -200), Wall::Top, 0.5f},
      {PuckAt(110, 290, 0, 200), Wall::Bottom, 0.5f},
      {PuckAt(5, 200, -100, 0), Wall::Left, NoImpact},  // beyond the line: a negative time
      {PuckAt(110, 200, 0, 0), static_cast<Wall>(99), NoImpact},  // no wall of the rink
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeToWall(c.puck, c.wall), c.want)
        << "wall " << static_cast<int>(c.wall) << " puck x " << c.puck.X;
  }
}

TEST(EarliestWall, ReportsTheLowerCodeAtACornerAndNothingFromTickTimeOn) {
  // Heading into the top-left corner, both walls at 0.01.
  WallTime corner = EarliestWall(PuckAt(11, 11, -100, -100));
  EXPECT_EQ(corner.wall, Wall::Left);
  EXPECT_EQ(corner.time, Store(1.0 / 100));
  // A wall exactly TickTime away is not reported; neither is one beyond.
  for (float x : {Store(10 + 100 * D(TickTime)), 20.0f, 200.0f}) {
    WallTime none = EarliestWall(PuckAt(x, 200, -100, 0));
    EXPECT_EQ(none.wall, Wall::None) << x;
    EXPECT_EQ(none.time, TickTime);
  }
  // The earlier of two walls wins whatever its code.
  EXPECT_EQ(EarliestWall(PuckAt(40, 12, -100, -100)).wall, Wall::Top);
}

class TimeToMalletTest : public ::testing::Test {
 protected:
  float Time(Puck puck, float subX, float subY, float vx = 0, float vy = 0) {
    model_.puck = puck;
    model_.mallets[1] = Mallet{subX, subY, subX, subY, vx, vy, 0};
    return TimeToMallet(model_, 1);
  }
  RinkModel model_;
};

TEST_F(TimeToMalletTest, StillMalletIsReachedAtTheContactDistance) {
  EXPECT_EQ(Time(PuckAt(120, 200, 0, -100), 120, 100), 0.75f);
}

TEST_F(TimeToMalletTest, OverlappingPuckReportsWhenItWouldLeave) {
  EXPECT_EQ(Time(PuckAt(120, 110, 0, -100), 120, 100), 0.35f);
}

TEST_F(TimeToMalletTest, NoRelativeMotionIsNoImpactEvenWhenOverlapping) {
  EXPECT_EQ(Time(PuckAt(120, 110, 30, -100), 120, 100, 30, -100), NoImpact);
  EXPECT_EQ(Time(PuckAt(120, 300, 0, 0), 120, 100), NoImpact);
}

TEST_F(TimeToMalletTest, PathsThatMissOrGrazeAreNoImpact) {
  EXPECT_EQ(Time(PuckAt(160, 200, 0, -100), 120, 100), NoImpact);  // passes 40 to the side
  EXPECT_EQ(Time(PuckAt(145, 200, 0, -100), 120, 100), NoImpact);  // exactly grazes at 25
  EXPECT_EQ(Time(PuckAt(120, 200, 0, 100), 120, 100), NoImpact);   // moving away
}

// A contact exactly 25 apart and closing: the discriminant is stored as a
// float, so the contact reads as "no impact" only when b squared is a float.
TEST_F(TimeToMalletTest, ContactAtExactlyTheDistanceDependsOnTheStoredDiscriminant) {
  const Puck puck = PuckAt(100, 100);
  // b = -2250 + ..., b squared a float: t1 is exactly 0 and is not reported.
  EXPECT_EQ(Time(puck, 115, 120, -3.7f, -50), NoImpact);
  // b squared rounded down: a tiny positive t1, a hit at once.
  const float hit = Time(puck, 115, 120, -0.37f, -50);
  EXPECT_GT(hit, 0);
  EXPECT_LT(hit, 1e-7f);
  // b squared rounded up: t1 is a tiny negative time and the result falls to t2.
  const float leave = Time(puck, 115, 120, -0.74f, -50);
  EXPECT_NEAR(leave, 0.8087028f, 1e-6);
}

TEST(CheckGoal, MouthEdgesAndTheTestedMalletDecide) {
  struct Case {
    Puck puck;
    int tested;
    Goal want;
  } cases[] = {
      {PuckAt(80, 10, 0, -100), 1, Goal::ForPlayer},  // the edge belongs to the mouth
      {PuckAt(80, 10, -20, -100), 1, Goal::ForPlayer},
      {PuckAt(80.5f, 10, 50, -100), 1, Goal::None},  // near the edge, moving inward: bounces
      {PuckAt(80.5f, 10, 0, -100), 1, Goal::ForPlayer},
      {PuckAt(80.7071075f, 10, 50, -100), 1,
       Goal::ForPlayer},  // the float of 80 + 1/sqrt 2 is not below it
      {PuckAt(79.9f, 10, 0, -100), 1, Goal::None},
      {PuckAt(160, 10, 0, -100), 1, Goal::ForPlayer},
      {PuckAt(159.5f, 10, -50, -100), 1, Goal::None},
      {PuckAt(160.1f, 10, 0, -100), 1, Goal::None},
      {PuckAt(120, 10, 0, -100), 0, Goal::None},  // top goal while the player's mallet is tested
      {PuckAt(120, 390, 0, 100), 0, Goal::ForOpponent},
      {PuckAt(120, 390, 0, 100), 1, Goal::None},
      {PuckAt(120, 390, 0, -100), 0, Goal::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckGoal(c.puck, c.tested), c.want)
        << c.puck.X << "," << c.puck.Y << " tested " << c.tested;
  }
}

TEST(BounceWall, ReversesTheNormalAndLosesFifteenPercentOfBoth) {
  Puck top = PuckAt(100, 10, 100, -200);
  BounceWall(top, Wall::Top);
  EXPECT_EQ(top.VX, 85);
  EXPECT_EQ(top.VY, 170);
  Puck left = PuckAt(10, 100, -300, 40);
  BounceWall(left, Wall::Left);
  EXPECT_EQ(left.VX, Store(300 * 0.85));
  EXPECT_EQ(left.VY, 34);
}

TEST(DirectionAngle, FollowsTheQuadrantTableWithPiAs314159) {
  struct Case {
    float x2, y2;
    double want;
  } cases[] = {
      {-1, 0, 3.14159},
      {0, 0, 0},
      {0, 5, 1.570795},
      {0, -5, -1.570795},
      {-1, 1, std::atan(-1.0) + 3.14159},
      {-1, -1, std::atan(1.0) - 3.14159},
      {1, 1, std::atan(1.0)},
      {2, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionAngle(0, 0, c.x2, c.y2), Store(c.want)) << c.x2 << "," << c.y2;
  }
}

class SeparatePuckTest : public ::testing::Test {
 protected:
  void MalletAt(int k, float x, float y) { model_.mallets[k] = Mallet{x, y, x, y, 0, 0, 0}; }
  RinkModel model_;
};

TEST_F(SeparatePuckTest, PuckOnTheMalletsCentreGoes27ToTheRight) {
  MalletAt(1, 100, 50);
  MalletAt(0, 120, 360);
  model_.puck = PuckAt(100, 50);
  SeparatePuck(model_);
  EXPECT_EQ(model_.puck.X, 127);
  EXPECT_EQ(model_.puck.Y, 50);
}

TEST_F(SeparatePuckTest, PushIsHeldByTheWallClamp) {
  MalletAt(1, 215, 50);
  MalletAt(0, 120, 360);
  model_.puck = PuckAt(215, 50);
  SeparatePuck(model_);
  EXPECT_EQ(model_.puck.X, 230);
  EXPECT_EQ(model_.puck.Y, 50);
}

TEST_F(SeparatePuckTest, PuckInsideBothIsPushedOutOfTheOpponents) {
  MalletAt(0, 110, 200);
  MalletAt(1, 130, 200);
  model_.puck = PuckAt(120, 210);
  SeparatePuck(model_);
  const double gap = std::hypot(D(model_.puck.X) - 130, D(model_.puck.Y) - 200);
  EXPECT_NEAR(gap, 27, 1e-4);
  EXPECT_LT(model_.puck.X, 130);
}

TEST_F(SeparatePuckTest, PuckExactlyAtContactOrOutsideIsNotMoved) {
  MalletAt(1, 100, 50);
  MalletAt(0, 120, 360);
  for (Puck p : {PuckAt(115, 70), PuckAt(100, 75), PuckAt(200, 200)}) {
    model_.puck = p;
    SeparatePuck(model_);
    EXPECT_EQ(model_.puck.X, p.X);
    EXPECT_EQ(model_.puck.Y, p.Y);
  }
}

class BounceMalletTest : public ::testing::Test {
 protected:
  void Bounce(Puck puck, float malletVX, float malletVY) {
    model_.puck = puck;
    model_.mallets[0] = Mallet{120, 300, 120, 300, malletVX, malletVY, 0};
    BounceMallet(model_, 0);
  }
  RinkModel model_;
};

TEST_F(BounceMalletTest, StillMalletReflectsWithoutLoss) {
  // The puck falls onto a mallet directly below it.
  Bounce(PuckAt(120, 275, 0, 300), 0, 0);
  EXPECT_NEAR(model_.puck.VY, -300, 1e-3);
  EXPECT_NE(model_.puck.VX, 0);  // pi taken as 3.14159 leaves a trace sideways
  EXPECT_LT(std::fabs(model_.puck.VX), 0.001);
}

TEST_F(BounceMalletTest, MovingMalletAddsItsNormalSpeedOnce) {
  Bounce(PuckAt(120, 275, 0, 0), 0, -500);
  EXPECT_NEAR(model_.puck.VY, -500, 1e-3);
  Bounce(PuckAt(120, 275, 0, 300), 0, -500);
  EXPECT_NEAR(model_.puck.VY, -800, 1e-3);
}

TEST_F(BounceMalletTest, PuckAlongTheContactLineKeepsItsCrossSpeedTimesRestitution) {
  // Nothing along the normal on either side: the cross component is damped.
  Bounce(PuckAt(145, 300, 0, 200), 0, 0);
  EXPECT_EQ(model_.puck.VX, 0);
  EXPECT_EQ(model_.puck.VY, Store(200 * 0.85));
}

TEST_F(BounceMalletTest, ComponentsRoundOnceFromTheWholeExpression) {
  Bounce(PuckAt(131, 278, 37, 211), 13, -170);
  const float a = DirectionAngle(120, 300, 131, 278);
  const float s = Store(std::sin(D(a))), c = Store(std::cos(D(a)));
  const float um = Store(D(-170.0f) * s + D(13.0f) * c);
  const float up = Store(D(c) * 37 + D(s) * 211);
  const float vp = Store(-D(s) * 37 + D(c) * 211);
  const float un = Store(D(um) - up);
  EXPECT_EQ(model_.puck.VX, Store(D(c) * un - D(s) * vp));
  EXPECT_EQ(model_.puck.VY, Store(D(c) * vp + D(s) * un));
}

}  // namespace
}  // namespace skorvane

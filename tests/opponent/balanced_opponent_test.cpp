// Level 2: the balanced routine's shadowing, swipes, dodges and chases.
#include <gtest/gtest.h>

#include "opponent/opponent.h"

namespace skorvane {
namespace {

// Drives the level 2 routine one tick at a time and checks where it leaves the mallet. A test
// places the mallet and the puck in a shared model, calls Move, and compares positions exactly. No
// draws are supplied, so a result follows from the model alone. The model carries over between
// Moves: tests that loop without placing the mallet again check a sequence of steps.
class BalancedTest : public ::testing::Test {
 protected:
  void MalletAt(float x, float y) {
    Mallet& m = model_.mallets[OpponentMallet];
    m.X = m.SubX = x;
    m.Y = m.SubY = y;
  }
  void Move() { MoveBalancedOpponent(model_); }
  const Mallet& Opponent() const { return model_.mallets[OpponentMallet]; }
  RinkModel model_;
};

// The expected 142 is a step of 12 towards the puck, to 112, and then a dodge of 30. After the
// step the puck at 110 lies to the left, so the dodge goes right.
TEST_F(BalancedTest, InLineStrikeEndsWithASidestepAwayFromThePuck) {
  MalletAt(100, 40);
  model_.puck = {110, 50, 0, -100};
  Move();
  EXPECT_EQ(Opponent().X, 142);
  EXPECT_EQ(Opponent().Y, 60);
  EXPECT_EQ(Opponent().SubX, 100);
  EXPECT_EQ(Opponent().SubY, 40);
}

TEST_F(BalancedTest, PuckExactlyFourAndAHalfAsideIsNeitherSteppedToNorInLine) {
  MalletAt(100, 40);
  model_.puck = {104.5f, 300, 0, 0};
  Move();
  EXPECT_EQ(Opponent().X, 100);
  EXPECT_EQ(Opponent().Y, 40);
}

// The step is a fixed 12, not cut to the distance: from 100 it overshoots 106 to 112, which is
// again six aside, and the next one comes back.
TEST_F(BalancedTest, PuckSixAsideMakesTheMalletAlternate) {
  MalletAt(100, 40);
  model_.puck = {106, 300, 0, 0};
  const float xs[] = {112, 100, 112, 100};
  for (float want : xs) {
    Move();
    EXPECT_EQ(Opponent().X, want);
    EXPECT_EQ(Opponent().Y, 40);
  }
}

TEST_F(BalancedTest, InLineYComesFromThePucksRoundedY) {
  struct Case {
    float puckY;
    float wantX, wantY;
  } cases[] = {
      {39.5f, 130, 60},  // P 40: strike to 60, then too close: dodge right
      {60.5f, 130, 60},  // P 60 (ties to even)
      {70.5f, 130, 70},  // P 70
      {70.6f, 100, 40},  // P 71: back to the guard line, far enough
      {23, 130, 40},     // in line beats the retreat; still too close: dodge
  };
  for (const Case& c : cases) {
    MalletAt(100, 40);
    model_.puck = {100, c.puckY, 0, -100};
    Move();
    EXPECT_EQ(Opponent().X, c.wantX) << c.puckY;
    EXPECT_EQ(Opponent().Y, c.wantY) << c.puckY;
  }
}

// Ties-to-even would turn both 23.5 and 24 into 24, yet only the first retreats here. The second
// Move starts from the retreated mallet.
TEST_F(BalancedTest, NotInLineRetreatsOnlyForAPuckDeepInFront) {
  MalletAt(100, 40);
  model_.puck = {200, 23.5f, 0, -100};
  Move();
  EXPECT_EQ(Opponent().Y, 15);
  model_.puck = {200, 24, 0, -100};
  Move();
  EXPECT_EQ(Opponent().Y, 40);
}

TEST_F(BalancedTest, CrawlingPuckInFrontIsChasedThirtyAStepThenLeft) {
  MalletAt(120, 40);
  model_.puck = {100, 150, 0, 0};
  const float ys[] = {70, 100, 130, 160};
  for (float want : ys) {
    Move();
    EXPECT_EQ(Opponent().X, 100);
    EXPECT_EQ(Opponent().Y, want);
  }
  Move();
  EXPECT_EQ(Opponent().X, 100);
  EXPECT_EQ(Opponent().Y, 40);
}

// 170 plus 30 would be 200, held to 185.
TEST_F(BalancedTest, ChaseStopsAtTheHalfAndIgnoresTheSideBoundForThatTick) {
  MalletAt(120, 170);
  model_.puck = {12, 199, 0, 3};
  Move();
  EXPECT_EQ(Opponent().X, 12);
  EXPECT_EQ(Opponent().Y, 185);
  model_.puck = {12, 300, 0, 100};  // no longer crawling: the bound applies again
  Move();
  EXPECT_EQ(Opponent().X, 30);
}

// The puck is one to the right, so the dodge goes left: 40 - 30 = 10, raised to 30.
TEST_F(BalancedTest, DodgeIsLimitedToTheSideBound) {
  MalletAt(40, 40);
  model_.puck = {41, 50, 0, -100};
  Move();
  EXPECT_EQ(Opponent().X, 30);
  EXPECT_EQ(Opponent().Y, 60);
}

TEST_F(BalancedTest, StandsAtTheGuardSpotDuringTheCountdown) {
  MalletAt(120, 40);
  model_.puck = {120, 200, 0, 0};
  for (int i = 0; i < 3; ++i) Move();
  EXPECT_EQ(Opponent().X, 120);
  EXPECT_EQ(Opponent().Y, 40);
}

}  // namespace
}  // namespace skorvane

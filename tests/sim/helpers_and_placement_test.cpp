// The bound helpers, the numeric rule and the model's three placements.
#include <gtest/gtest.h>

#include "sim/numbers.h"
#include "sim/rink_model.h"
#include "tests/support/recording_hooks.h"

namespace skorvane {
namespace {

TEST(BoundHelpers, ReturnTheSecondArgumentOrTheBoundAtEquality) {
  struct Case {
    double got, want;
  } cases[] = {
      {MaxOf(3, 3), 3},          {MinOf(3, 3), 3},           {MaxOf(4, 3), 4},
      {MinOf(2, 3), 2},          {Clamp(10, 10, 230), 10},   {Clamp(230, 10, 230), 230},
      {Clamp(9.5, 10, 230), 10}, {Clamp(231, 10, 230), 230}, {Clamp(10.5, 10, 230), 10.5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // "The second argument" matters for signed zeros: the result is that argument itself.
  EXPECT_TRUE(std::signbit(MaxOf(0.0, -0.0)));
  EXPECT_TRUE(std::signbit(MinOf(0.0, -0.0)));
}

TEST(NumericRule, ExpressionsRoundOnceWhenStored) {
  // TickTime is the float nearest 0.05, which lies above it.
  EXPECT_EQ(TickTime, 0.05f);
  EXPECT_GT(D(TickTime), 0.05);
  // A mallet velocity divides by that float: (0 - 120) / TickTime rounds to -2400.
  EXPECT_EQ(Store((0 - 120.0) / D(TickTime)), -2400.0f);
  // One rounding of the whole double expression, not one per float step:
  // 16777216 + 0.5 + 0.5 is 16777217 exactly in double, 16777216 in float steps.
  const float big = 16777216.0f, half = 0.5f;
  EXPECT_EQ(Store(D(big) + half + half), 16777216.0f);  // 16777217 ties to even
  EXPECT_EQ(Store(D(big) + half + half + half + half), 16777218.0f);
  EXPECT_EQ(big + half + half + half + half, 16777216.0f);
  // Ties go to even.
  EXPECT_EQ(RoundEven(0.5), 0);
  EXPECT_EQ(RoundEven(1.5), 2);
  EXPECT_EQ(RoundEven(110.5), 110);
  EXPECT_EQ(Round16(-2.5), -2);
}

TEST(Placement, MatchStartPutsMalletsAndPuckOnTheirSpotsAndLeavesTheRest) {
  RinkModel model;
  model.mallets[0].VX = 7;
  model.mallets[1].Speed = 9;
  model.target = {50, 300};
  model.puck = {1, 2, 3, 4};
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  const Mallet& opp = model.mallets[OpponentMallet];
  const Mallet& player = model.mallets[PlayerMallet];
  EXPECT_EQ(opp.X, 120);
  EXPECT_EQ(opp.Y, 40);
  EXPECT_EQ(opp.SubX, 120);
  EXPECT_EQ(opp.SubY, 40);
  EXPECT_EQ(player.X, 120);
  EXPECT_EQ(player.Y, 360);
  EXPECT_EQ(player.SubX, 120);
  EXPECT_EQ(player.SubY, 360);
  EXPECT_EQ(model.puck.X, 120);
  EXPECT_EQ(model.puck.Y, 200);
  EXPECT_EQ(model.puck.VX, 0);
  EXPECT_EQ(model.puck.VY, 0);
  // Velocities and the pointer target are the next tick's business.
  EXPECT_EQ(player.VX, 7);
  EXPECT_EQ(opp.Speed, 9);
  EXPECT_EQ(model.target.X, 50);
  EXPECT_EQ(model.target.Y, 300);
}

TEST(Placement, FaceOffKeepsThePlayersMalletAndAsksForTheFaceOffDrawing) {
  RinkModel model;
  model.puck = {100, 15, -300, -900};
  model.mallets[OpponentMallet] = {70, 150, 60, 140, 5, 5, 7};
  model.mallets[PlayerMallet] = {180, 300, 170, 290, 1, 1, 1};
  testing::RecordingHooks hooks;
  ResetFaceOff(model, hooks);
  EXPECT_EQ(model.puck.X, 120);
  EXPECT_EQ(model.puck.Y, 200);
  EXPECT_EQ(model.puck.VX, 0);
  EXPECT_EQ(model.puck.VY, 0);
  const Mallet& opp = model.mallets[OpponentMallet];
  EXPECT_EQ(opp.X, 120);
  EXPECT_EQ(opp.Y, 40);
  EXPECT_EQ(opp.SubX, 120);
  EXPECT_EQ(opp.SubY, 40);
  const Mallet& player = model.mallets[PlayerMallet];
  EXPECT_EQ(player.X, 180);
  EXPECT_EQ(player.Y, 300);
  EXPECT_EQ(player.SubX, 180);
  EXPECT_EQ(player.SubY, 300);
  EXPECT_EQ(hooks.log, std::vector<std::string>{"faceoff"});
}

TEST(Placement, TimeLabelClickPutsThePuckOnTheOpponentsCentreAtRest) {
  RinkModel model;
  model.puck = {10, 380, 500, 600};
  model.mallets[OpponentMallet].X = 77.5f;
  model.mallets[OpponentMallet].Y = 33.25f;
  model.mallets[OpponentMallet].SubX = 1;
  PlacePuckOnOpponent(model);
  EXPECT_EQ(model.puck.X, 77.5f);
  EXPECT_EQ(model.puck.Y, 33.25f);
  EXPECT_EQ(model.puck.VX, 0);
  EXPECT_EQ(model.puck.VY, 0);
}

}  // namespace
}  // namespace skorvane

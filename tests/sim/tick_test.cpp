// The tick's order of events: what is tested, what is drawn and played, and
// when, in scenarios built around one rule each.
#include <gtest/gtest.h>

#include <cmath>

#include "opponent/opponent.h"
#include "sim/numbers.h"
#include "sim/tick.h"
#include "tests/support/recording_hooks.h"

namespace skorvane {
namespace {

using testing::Fmt;
using Log = std::vector<std::string>;

class TickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlaceForMatchStart(model_, RinkWidth, RinkHeight);
    model_.target = {120, 360};
  }
  // Puts a mallet where it stood (sub-step place) and where it is to stand at
  // the end of the tick, as the opponent or the pointer target would.
  void Move(int k, float fromX, float fromY, float toX, float toY) {
    Mallet& m = model_.mallets[k];
    m.SubX = fromX;
    m.SubY = fromY;
    m.X = toX;
    m.Y = toY;
    if (k == PlayerMallet) model_.target = {toX, toY};
  }
  void Still(int k, float x, float y) { Move(k, x, y, x, y); }
  void Resolve() {
    TickHooks h = hooks_.Hooks();
    ResolveTick(model_, h);
  }
  Log Sounds() const { return hooks_.Only("sound"); }

  RinkModel model_;
  OpponentIntent intent_;
  testing::RecordingHooks hooks_;
};

TEST_F(TickTest, QuietRinkDrawsEverythingInPlaceAndChangesNothing) {
  const RinkModel before = model_;
  Resolve();
  EXPECT_EQ(hooks_.log,
            (Log{"puck 120 200", "mallet 0 120 360 from 120 360", "mallet 1 120 40 from 120 40"}));
  EXPECT_EQ(model_.puck.X, before.puck.X);
  EXPECT_EQ(model_.puck.Y, before.puck.Y);
  EXPECT_EQ(model_.mallets[1].SubX, 120);
  EXPECT_EQ(model_.mallets[0].Speed, 0);
}

TEST_F(TickTest, StepSimulationLetsTheOpponentMoveFirst) {
  // Level 0 at the face-off: the opponent draws once and steps to its guard spot.
  hooks_.draws = {0.3};
  TickHooks h = hooks_.Hooks();
  LevelOpponent opponent(0, intent_);
  StepSimulation(model_, opponent, h);
  EXPECT_EQ(hooks_.log.front(), "draw");
  EXPECT_EQ(hooks_.log.back(), "mallet 1 120 45 from 120 40");
  EXPECT_EQ(model_.mallets[1].VY, Store(5 / D(TickTime)));
}

TEST_F(TickTest, FirstTickWithTheUntouchedTargetJumpsThePlayersMalletToTheCorner) {
  model_.target = {0, 0};
  Resolve();
  const Mallet& player = model_.mallets[PlayerMallet];
  EXPECT_EQ(player.VX, -2400);
  EXPECT_EQ(player.VY, -7200);
  EXPECT_EQ(player.SubX, 0);
  EXPECT_EQ(player.SubY, 0);
  EXPECT_EQ(hooks_.log[1], "mallet 0 0 0 from 120 360");
}

TEST_F(TickTest, TieBetweenWallAndMalletIsAMalletEvent) {
  // Both the top wall and a still opponent mallet are reached at 0.02.
  model_.puck = {120, 12, 0, -100};
  Still(OpponentMallet, 135, -10);
  Resolve();
  ASSERT_GE(hooks_.log.size(), 4u);
  EXPECT_EQ(hooks_.log[0], "puck 120 10");
  EXPECT_EQ(hooks_.log[3], "sound hit");
  // The puck leaves the mallet exactly at the contact distance, where the
  // stored discriminant finds a second contact at once and sends it back up
  // into the goal: a puck that has just left a mallet can meet it again.
  EXPECT_EQ(Sounds(), (Log{"sound hit", "sound hit", "sound wall", "sound goaldrop"}));
}

TEST_F(TickTest, ContactExactlyAtTheEndOfTheTickWaitsForTheNext) {
  model_.puck = {40, 15, 0, -100};  // the top wall is exactly one TickTime away
  Still(OpponentMallet, 200, 40);
  Resolve();
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(model_.puck.Y, 10);  // held on the wall, velocity kept
  EXPECT_EQ(model_.puck.VY, -100);
  hooks_.log.clear();
  Resolve();
  EXPECT_EQ(Sounds(), Log{"sound wall"});
  EXPECT_EQ(hooks_.log.front(), "puck 40 10");  // bounced where it stood
  EXPECT_EQ(model_.puck.VY, 85);
}

TEST_F(TickTest, PuckOnAWallMovingIntoItBouncesAtOnce) {
  model_.puck = {10, 200, -100, 0};
  Resolve();
  EXPECT_EQ(hooks_.log[0], "puck 10 200");
  EXPECT_EQ(hooks_.log[1], "sound wall");
  EXPECT_EQ(model_.puck.VX, 85);
  EXPECT_EQ(model_.puck.X, Store(10 + 85 * D(TickTime)));
}

// Which mallet a tick tests follows the puck's y at the start of the tick.
struct ZoneCase {
  const char* name;
  float puckY;
  int movingMallet;  // the one that runs into the resting puck
  bool hit;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class TestedMalletZones : public TickTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(TestedMalletZones, OnlyTheTestedMalletCanHit) {
  const ZoneCase& c = GetParam();
  model_.puck = {120, c.puckY, 0, 0};
  const float dir = c.movingMallet == PlayerMallet ? 1.0f : -1.0f;
  const int other = 1 - c.movingMallet;
  Move(c.movingMallet, 120, c.puckY + dir * 40, 120, c.puckY + dir * 15);
  Still(other, 20, other == PlayerMallet ? 380 : 20);
  hooks_.draws = {0.5, 0.5};
  Resolve();
  EXPECT_EQ(!hooks_.Only("sound hit").empty() || !hooks_.Only("sound smash").empty(), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Tick, TestedMalletZones,
    ::testing::Values(ZoneCase{"At133ThePlayersPassesThrough", 133, PlayerMallet, false},
                      ZoneCase{"At133TheOpponentsHits", 133, OpponentMallet, true},
                      ZoneCase{"At133_5ThePlayersHits", 133.5f, PlayerMallet, true},
                      ZoneCase{"At133_5TheOpponentsHits", 133.5f, OpponentMallet, true},
                      ZoneCase{"At266TheOpponentsPassesThrough", 266, OpponentMallet, false},
                      ZoneCase{"At266ThePlayersHits", 266, PlayerMallet, true}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST_F(TickTest, NeitherMalletPredictedMeansTheOpponentsIsTested) {
  // Mid-rink, moving away from both: the opponent's mallet is tested, so the
  // puck coming back off the side wall passes into the player's mallet unhit.
  model_.puck = {215, 250, 1000, 0};
  Still(PlayerMallet, 180, 250);
  Still(OpponentMallet, 30, 30);
  Resolve();
  EXPECT_EQ(Sounds(), Log{"sound wall"});
  EXPECT_LT(model_.puck.VX, 0);
}

TEST_F(TickTest, HitByAStillMalletGetsNoExtraAdvance) {
  model_.puck = {120, 320, 0, 600};  // meets the player's still mallet after 0.025
  Still(PlayerMallet, 120, 360);
  Resolve();
  EXPECT_EQ(Sounds(), Log{"sound hit"});
  EXPECT_NEAR(model_.puck.VY, -600, 1e-3);
  EXPECT_NEAR(model_.puck.Y, 320, 1e-3);  // back up over the remaining 0.025, once
}

TEST_F(TickTest, HitByAMovingMalletCoversTheRemainingTimeTwice) {
  model_.puck = {120, 320, 0, 600};
  Move(PlayerMallet, 120, 360, 120, 359);  // creeping up: it moved this tick
  Resolve();
  ASSERT_EQ(Sounds(), Log{"sound hit"});
  EXPECT_LT(model_.puck.Y, 310);
  EXPECT_EQ(model_.mallets[PlayerMallet].Speed, 0);
}

TEST_F(TickTest, MalletEventDrawsBothMalletsAtTheMomentOfImpact) {
  model_.puck = {120, 300, 0, 0};
  Move(PlayerMallet, 120, 340, 120, 315);
  Still(OpponentMallet, 120, 40);
  Resolve();
  // At the impact (after 0.015) the player's mallet is 15 pixels up its way.
  const float subY = Store(D(340.0f) + D(Store((315 - 340.0) / D(TickTime))) * Store(15 / 500.0));
  ASSERT_GE(hooks_.log.size(), 4u);
  EXPECT_EQ(hooks_.log[1], "mallet 0 120 " + Fmt(subY) + " from 120 340");
  EXPECT_EQ(hooks_.log[2], "mallet 1 120 40 from 120 40");
  EXPECT_EQ(hooks_.log[3], "sound hit");
  // The end-of-tick drawing restores from where the impact drew them.
  EXPECT_EQ(hooks_.Only("mallet 0").back(), "mallet 0 120 315 from 120 " + Fmt(subY));
}

struct SpeedCase {
  const char* name;
  float puckVX;
  const char* sound;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class HitSound : public TickTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(HitSound, SmashOnlyAboveTwoThousandInDouble) {
  // The player's mallet sweeps 100 pixels in the tick: exactly 2000 a unit.
  model_.puck = {100, 300, GetParam().puckVX, 0};
  Move(PlayerMallet, 40, 300, 140, 300);
  ASSERT_EQ(Store((140 - 40.0) / D(TickTime)), 2000.0f);
  Resolve();
  EXPECT_EQ(Sounds().front(), GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(
    Tick, HitSound,
    ::testing::Values(SpeedCase{"ExactlyTwoThousandIsAHit", 0, "sound hit"},
                      SpeedCase{"AHairAboveInDoubleIsASmash", -0.00003f, "sound smash"},
                      SpeedCase{"WellAboveIsASmash", -300, "sound smash"}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(TickTest, TwoHitsInOneTickTheSecondAgainstStoppedMallets) {
  // The player's mallet drives the puck into the bottom wall; it comes back
  // onto the mallet, which now stands still at its end position.
  model_.puck = {40, 370, 0, 0};
  Move(PlayerMallet, 40, 280, 40, 360);
  Resolve();
  const Log sounds = Sounds();
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_EQ(sounds[0], "sound hit");
  EXPECT_EQ(sounds[1], "sound wall");
  EXPECT_EQ(sounds[2], "sound hit");
  EXPECT_LE(model_.puck.Y, 390);
}

TEST_F(TickTest, GoalEndsTheTickWithTheDropSequence) {
  model_.puck = {120, 12, 0, -400};
  Still(OpponentMallet, 30, 40);
  Move(PlayerMallet, 120, 360, 150, 360);
  hooks_.draws = {0.5};
  Resolve();
  const float r = Store(D(TickTime) - Store(2 / 400.0));
  const float firstY = Store(10 - 400 * D(r));
  EXPECT_EQ(hooks_.log,
            (Log{"puck 120 10", "sound wall", "puckon 0 120 " + Fmt(firstY),
                 "redraw puck 120 " + Fmt(Store(D(firstY) - 20)), "sound goaldrop", "goal 0"}));
  // No kick, nudge or final drawing, and the player's mallet keeps the sub-step
  // place the wall event advanced it to.
  EXPECT_EQ(hooks_.drawsTaken, 0);
  EXPECT_EQ(model_.mallets[PlayerMallet].SubX, Store(120 + 600 * D(Store(2 / 400.0))));
  EXPECT_EQ(model_.puck.VY, -400);
}

TEST_F(TickTest, GoalSequenceSlidesTheDroppingPuckTowardTheMouthsMiddle) {
  model_.puck = {Store(80.5), 389, 600, 300};  // a bottom goal, the player's mallet tested
  Still(PlayerMallet, 20, 300);
  Resolve();
  EXPECT_EQ(hooks_.log.back(), "goal 1");
  EXPECT_GE(model_.puck.X, 90);
  EXPECT_LE(model_.puck.X, 150);
  EXPECT_GT(model_.puck.Y, 390 + 20);
}

TEST_F(TickTest, BottomMouthEdgeMovingInwardBouncesLikeAWall) {
  model_.puck = {80.5f, 385, 4, 200};  // meets the wall at x 80.6, inside the edge's band
  Still(PlayerMallet, 20, 300);
  Resolve();
  EXPECT_TRUE(hooks_.Only("goal").empty());
  EXPECT_EQ(Sounds(), Log{"sound wall"});
  EXPECT_LT(model_.puck.VY, 0);
}

TEST_F(TickTest, RestingPuckOnThePlayersMalletIsKickedAcrossOrDown) {
  model_.puck = {120, 100, 0, 0};  // opponent's zone: the player's mallet is not tested
  Move(PlayerMallet, 200, 300, 120, 110);
  Still(OpponentMallet, 30, 30);
  for (double r : {0.5, 0.0, 0.999999}) {
    model_.puck = {120, 100, 0, 0};
    hooks_.draws = {r};
    Resolve();
    const float theta = Store(r * 3.1415);
    EXPECT_EQ(model_.puck.VX, Store(1000 * std::cos(D(theta)))) << r;
    EXPECT_EQ(model_.puck.VY, Store(1000 * std::sin(D(theta)))) << r;
    EXPECT_GE(model_.puck.VY, 0);
    Move(PlayerMallet, 200, 300, 120, 110);
  }
  EXPECT_EQ(hooks_.drawsTaken, 3);
}

TEST_F(TickTest, BarelyMovingPuckIsNotKicked) {
  model_.puck = {120, 100, 0, 0.001f};
  Move(PlayerMallet, 200, 300, 120, 110);
  Still(OpponentMallet, 30, 30);
  Resolve();
  EXPECT_EQ(hooks_.drawsTaken, 0);
  EXPECT_EQ(model_.puck.VX, 0);
}

TEST_F(TickTest, PuckUnderTheOpponentsMalletIsNudgedDownEvenWhenMoving) {
  model_.puck = {120, 300, 0, 50};  // the player's zone: the opponent's mallet is not tested
  Move(OpponentMallet, 30, 30, 120, 310);
  Still(PlayerMallet, 20, 380);
  Resolve();
  EXPECT_EQ(model_.puck.Y, Store(D(Store(300 + 50 * D(TickTime))) + 10));
  EXPECT_EQ(hooks_.drawsTaken, 0);
}

TEST_F(TickTest, KickedPuckUnderTheOpponentsMalletIsNudgedToo) {
  model_.puck = {120, 300, 0, 0};
  Move(OpponentMallet, 30, 30, 120, 310);
  Still(PlayerMallet, 20, 380);
  hooks_.draws = {0.5};
  Resolve();
  EXPECT_EQ(hooks_.drawsTaken, 1);
  EXPECT_EQ(model_.puck.Y, 310);
}

TEST_F(TickTest, TrappedPuckUsesAllElevenIterationsAndStaysInTheRink) {
  // A mallet pinning the puck into the corner produces contact after contact.
  model_.puck = {12, 12, -3000, -3000};
  Move(OpponentMallet, 40, 40, 30, 30);
  Still(PlayerMallet, 120, 360);
  hooks_.draws = {0.5, 0.5};
  Resolve();
  EXPECT_LE(Sounds().size(), static_cast<std::size_t>(MaxEvents));
  EXPECT_GE(model_.puck.X, 10);
  EXPECT_GE(model_.puck.Y, 10);
}

}  // namespace
}  // namespace skorvane

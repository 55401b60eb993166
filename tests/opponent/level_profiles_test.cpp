// Each tuned level plays by its own row of the profile table: its step, its
// aim error and the three chances each decide exactly at the float nearest
// the level's decimal (an event happens when the draw lies below it).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>

#include "opponent/opponent.h"
#include "sim/numbers.h"
#include "tests/support/recording_hooks.h"

namespace skorvane {
namespace {

struct LevelCase {
  int level;
  int step;          // pixels per tick of a walk
  int aimSpread;     // width of the aim error
  double attack;     // chance of striking when ready
  double retreat;    // chance of falling back toward the goal
  double alertness;  // chance of noticing an approaching puck
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }

// The largest draw below the level's float: the event happens at it, and not
// at the float itself.
double JustBelow(double decimal) { return std::nextafter(D(Store(decimal)), 0.0); }

class LevelProfileTest : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override { PlaceForMatchStart(model_, RinkWidth, RinkHeight); }
  void MalletAt(float x, float y) {
    Mallet& m = model_.mallets[OpponentMallet];
    m.X = m.SubX = x;
    m.Y = m.SubY = y;
  }
  void Move(std::initializer_list<double> draws) {
    random_.draws.assign(draws.begin(), draws.end());
    random_.drawsTaken = 0;
    MoveOpponent(GetParam().level, model_, intent_, random_);
  }
  const Mallet& Opponent() const { return model_.mallets[OpponentMallet]; }

  RinkModel model_;
  OpponentIntent intent_;
  testing::RecordingHooks random_;
};

TEST_P(LevelProfileTest, AWalkCoversTheLevelsStepPerTick) {
  MalletAt(60, 50);
  model_.puck = {120, 300, 0, 100};  // moving away: the walk goes on undisturbed
  intent_ = OpponentIntent{200, 50, true, false, false, false};
  Move({});
  EXPECT_EQ(Opponent().X, 60 + GetParam().step);
  EXPECT_EQ(Opponent().Y, 50);
}

TEST_P(LevelProfileTest, AnInterceptionIsAimedWithinTheLevelsSpread) {
  // The puck crosses the mallet's line at x = 100; the lowest draw aims half
  // the spread to its left.
  MalletAt(120, 50);
  model_.puck = {100, 150, -200, -100};
  intent_ = OpponentIntent{};
  Move({0.0, 0.0, 0.0});
  EXPECT_EQ(intent_.TargetX,
            static_cast<std::int32_t>(RoundEven(100 - 0.5 * GetParam().aimSpread)));
}

TEST_P(LevelProfileTest, AReadyMalletStrikesOnlyBelowTheLevelsAttackChance) {
  const double attack = GetParam().attack;
  for (const bool strikes : {true, false}) {
    MalletAt(120, 50);
    model_.puck = {120, 90, 10, -300};  // steep, inside every level's strike zone
    intent_ = OpponentIntent{120, 50, false, false, true, false};
    Move({strikes ? JustBelow(attack) : D(Store(attack))});
    EXPECT_EQ(intent_.Fast, strikes) << "draw " << (strikes ? "below" : "at") << " the chance";
    EXPECT_EQ(intent_.StrikeReady, !strikes);
  }
}

TEST_P(LevelProfileTest, AnApproachingPuckIsNoticedOnlyBelowTheLevelsAlertness) {
  const double alertness = GetParam().alertness;
  for (const bool noticed : {true, false}) {
    MalletAt(120, 50);
    model_.puck = {120, 300, 0, -100};
    intent_ = OpponentIntent{};
    // Noticed, it does not intercept (0.99 is above every alertness) and does not retreat.
    Move({noticed ? JustBelow(alertness) : D(Store(alertness)), 0.99, 0.99});
    EXPECT_EQ(intent_.Moving, noticed);
    EXPECT_EQ(random_.drawsTaken, noticed ? 3 : 1);
  }
}

TEST_P(LevelProfileTest, AMalletPassedByThePuckFallsBackOnlyBelowTheLevelsRetreatChance) {
  const double retreat = GetParam().retreat;
  for (const bool fallsBack : {true, false}) {
    MalletAt(80, 100);
    model_.puck = {150, 60, 10, -300};  // behind the mallet, heading for its goal
    intent_ = OpponentIntent{};
    Move({0.0, 0.0, fallsBack ? JustBelow(retreat) : D(Store(retreat))});
    EXPECT_EQ(intent_.TargetX, fallsBack ? 120 : 0);
    EXPECT_EQ(intent_.TargetY, fallsBack ? 15 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TunedLevels, LevelProfileTest,
    ::testing::Values(LevelCase{0, 10, 40, 0.2, 0.4, 0.5}, LevelCase{1, 20, 20, 0.9, 0.2, 0.65},
                      LevelCase{3, 20, 10, 0.2, 0.9, 0.7}, LevelCase{4, 30, 30, 0.7, 0.6, 0.6},
                      LevelCase{5, 35, 5, 0.5, 0.95, 0.95}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace skorvane

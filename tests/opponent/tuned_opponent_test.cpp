// The tuned opponent: its walk, its decisions and exactly where it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "opponent/opponent.h"
#include "sim/numbers.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_hooks.h"

namespace skorvane {
namespace {

// Runs the tuned opponent with scripted random draws and checks the mallet, the intent it carries
// from tick to tick, and the number of draws taken. A test sets the mallet, puck and intent,
// queues draws in the order the decision will use them, then calls Move for a numbered level or
// MoveWith for a profile of its own. Draw order is part of what is tested, so adding or moving a
// draw in the opponent breaks these expectations. GoogleTest builds a new fixture for each test,
// but loops inside one must reset the state they depend on.
class TunedOpponentTest : public ::testing::Test {
 protected:
  void SetUp() override { PlaceForMatchStart(model_, RinkWidth, RinkHeight); }
  void MalletAt(float x, float y) {
    Mallet& m = model_.mallets[OpponentMallet];
    m.X = m.SubX = x;
    m.Y = m.SubY = y;
  }
  void PuckAt(float x, float y, float vx, float vy) { model_.puck = {x, y, vx, vy}; }
  // StrikeReady starts false, so a test that finds it true afterwards knows that arriving set it.
  void WalkingTo(std::int32_t x, std::int32_t y, bool fast = false, bool readyOnArrival = false) {
    intent_ = OpponentIntent{x, y, true, fast, false, readyOnArrival};
  }
  void Move(int level = 0) { MoveOpponent(level, model_, intent_, random_); }
  void MoveWith(const OpponentProfile& profile) {
    MoveTunedOpponent(profile, model_, intent_, random_);
  }
  const Mallet& Opponent() const { return model_.mallets[OpponentMallet]; }

  // Level 0's numbers with another step, so a walk can be tested at a step of the test's choosing.
  static OpponentProfile Stepping(float step) {
    return OpponentProfile{step, 1.0f, 40, 0.2f, 0.4f, 0.5f};
  }

  RinkModel model_;
  OpponentIntent intent_;
  testing::RecordingHooks random_;
};

// The products are rounded, not cut off: level 4's lies just under 140, and truncating would give
// 139. The loop skips level 2, so the 0 at its index is not read.
TEST(LevelProfiles, HoldTheNearestFloatsAndDeriveTheAttackLineByRounding) {
  EXPECT_EQ(LevelProfiles[0].StepSize, 10);
  EXPECT_EQ(LevelProfiles[5].StepSize, 35);
  EXPECT_EQ(LevelProfiles[4].AimSpread, 30);
  EXPECT_EQ(LevelProfiles[1].Alertness, Store(0.65));
  EXPECT_EQ(LevelProfiles[5].RetreatChance, Store(0.95));
  EXPECT_LT(D(LevelProfiles[4].AttackDepth) * 200, 140.0);  // just under, rounds to 140
  const std::int32_t lines[] = {200, 200, 0, 100, 140, 140};
  for (int level : {0, 1, 3, 4, 5})
    EXPECT_EQ(AttackLine(LevelProfiles[level]), lines[level]) << level;
}

struct WalkCase {
  const char* name;
  float step;
  float fromX, fromY;
  std::int32_t toX, toY;
  float wantX, wantY;
  bool stillMoving;
};

// GoogleTest finds this by the argument's type and prints the name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkTest : public TunedOpponentTest, public ::testing::WithParamInterface<WalkCase> {};

// The step is scaled by the longer axis. For a target 3 across and 20 down at step 10, the
// sideways part is 3 / 20 * 10 = 1.5, which rounds to 2. Scaling by the straight-line distance
// would give about 1.48 and so only 1.
TEST_P(WalkTest, StepsRoundPerAxisAndArrivalIsStrict) {
  const WalkCase& c = GetParam();
  PuckAt(120, 300, 0, 100);  // moving away, so the walk is not interrupted
  MalletAt(c.fromX, c.fromY);
  WalkingTo(c.toX, c.toY, false, true);
  MoveWith(Stepping(c.step));
  EXPECT_EQ(Opponent().X, c.wantX);
  EXPECT_EQ(Opponent().Y, c.wantY);
  EXPECT_EQ(intent_.Moving, c.stillMoving);
  EXPECT_EQ(intent_.StrikeReady, !c.stillMoving);  // takes ReadyOnArrival on arrival
  // Arriving hands the flag over: it must be cleared as StrikeReady is set, or it would linger
  // into a later walk.
  EXPECT_FALSE(intent_.ReadyOnArrival && !c.stillMoving);
  EXPECT_EQ(random_.drawsTaken, 0);
}

INSTANTIATE_TEST_SUITE_P(
    TunedOpponent, WalkTest,
    ::testing::Values(
        WalkCase{"FullStepSideways", 20, 120, 45, 60, 45, 100, 45, true},
        WalkCase{"ThreeTenthsSidewaysRoundsToZero", 10, 100, 40, 103, 140, 100, 50, true},
        WalkCase{"OneHalfRoundsToEvenZero", 10, 100, 40, 101, 60, 100, 50, true},
        WalkCase{"OneAndAHalfRoundsToTwo", 10, 100, 40, 103, 60, 102, 50, true},
        WalkCase{"WithinAStepArrivesAtOnce", 10, 100, 40, 103, 44, 103, 44, false},
        WalkCase{"ExactlyAStepAwayTakesAFullStep", 10, 100, 40, 100, 50, 100, 50, true},
        WalkCase{"FarAwayTakesAFullStep", 10, 100, 40, 100, 250, 100, 50, true}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The first tick lands on the target, but the distance before it was 10, not less than the step,
// so the walk stays open. The second finds a distance of 0 and closes it.
TEST_F(TunedOpponentTest, WalkExactlyOneStepAwayArrivesOnTheNextTick) {
  PuckAt(120, 300, 0, 100);
  MalletAt(100, 40);
  WalkingTo(100, 50, false, true);
  MoveWith(Stepping(10));
  EXPECT_TRUE(intent_.Moving);
  EXPECT_FALSE(intent_.StrikeReady);
  MoveWith(Stepping(10));
  EXPECT_FALSE(intent_.Moving);
  EXPECT_TRUE(intent_.StrikeReady);
}

// Level 4 steps 30, so a fast tick covers 60, from 120 to 60.
TEST_F(TunedOpponentTest, FastWalkUsesTwiceTheStep) {
  PuckAt(120, 300, 0, 100);
  MalletAt(120, 45);
  WalkingTo(20, 45, true);
  Move(4);
  EXPECT_EQ(Opponent().X, 60);
}

TEST_F(TunedOpponentTest, WaitsAtItsGuardSpotDuringTheCountdown) {
  for (int level : {0, 1, 3, 4, 5}) {
    PlaceForMatchStart(model_, RinkWidth, RinkHeight);
    // Set once per level, not per draw: the first Move must drop the old walk to (200, 180), and
    // the later ones must not start another.
    intent_ = OpponentIntent{200, 180, true, true, true, true};  // whatever the last match left
    for (double r : {0.01, 0.99, 0.5}) {
      random_.draws = {r};
      Move(level);
      EXPECT_EQ(Opponent().X, 120) << level;
      EXPECT_EQ(Opponent().Y, 45) << level;
      EXPECT_FALSE(intent_.Moving);
    }
  }
}

// The puck is 100 from the mallet's line and closes 100 per unit of time, so the crossing is 100 +
// puckVX. In a rink 240 wide, 250 reflects to 480 - 250 = 230. For 500 one reflection gives -20,
// still outside, which makes the interception hopeless.
TEST_F(TunedOpponentTest, InterceptionFoldsTheCrossingIntoTheRink) {
  struct Case {
    float puckVX;
    double r3;  // only drawn beyond one reflection
    std::int32_t wantX;
    bool ready;
  } cases[] = {
      {-200, 0, 100, true},    // crossing -100 folds to 100
      {150, 0, 225, true},     // 250 folds to 230, clamped to 225
      {400, 0.1, 120, false},  // 500 is hopeless: recentred with probability Alertness
      {400, 0.9, 225, false},  // or left to the clamp
  };
  for (const Case& c : cases) {
    MalletAt(120, 50);
    PuckAt(100, 150, c.puckVX, -100);  // t = 1 to the mallet's line
    intent_ = OpponentIntent{};
    random_.draws = {0.1, 0.1};  // noticed; on the player's side and intercepting
    // A hopeless crossing takes two more draws before the aim error: one for recentring, then one
    // for falling back. The 0.9 is above level 0's retreat chance, so the target stays on the
    // mallet's line.
    if (!c.ready) random_.draws.insert(random_.draws.end(), {c.r3, 0.9});
    random_.draws.push_back(0.5);  // no aim error
    Move(0);
    EXPECT_EQ(intent_.TargetX, c.wantX) << c.puckVX;
    EXPECT_EQ(intent_.TargetY, 50) << c.puckVX;
    EXPECT_EQ(intent_.ReadyOnArrival, c.ready) << c.puckVX;
    // An empty queue shows that the branch used each draw queued for it.
    EXPECT_TRUE(random_.draws.empty()) << c.puckVX;
  }
}

// The error is (r5 - 0.5) * 40, so the aim runs from 80 at a draw of 0 to 120 at 0.999, where
// 119.96 is rounded.
TEST_F(TunedOpponentTest, AimErrorSpreadsAroundTheCrossing) {
  for (double r5 : {0.0, 0.999}) {
    MalletAt(120, 50);
    PuckAt(100, 150, -200, -100);
    intent_ = OpponentIntent{};
    random_.draws = {0.1, 0.1, r5};
    Move(0);  // AimSpread 40
    EXPECT_EQ(intent_.TargetX, static_cast<std::int32_t>(RoundEven((r5 - 0.5) * 40 + 100)));
  }
}

TEST_F(TunedOpponentTest, HopelessInterceptionMayFallBackToTheGoal) {
  MalletAt(120, 50);
  PuckAt(100, 150, 400, -100);
  random_.draws = {0.1, 0.1, 0.9, 0.1, 0.5};  // r4 under RetreatChance
  Move(0);
  EXPECT_EQ(intent_.TargetY, 15);
  EXPECT_FALSE(intent_.ReadyOnArrival);
}

// The time to the line is 200 / 3e-13, and 300 times that is far beyond a 32-bit integer. The
// value must be clamped while still a double, since converting it first is undefined behaviour in
// C++.
TEST_F(TunedOpponentTest, HugeCrossingOfANearlyFlatPuckIsHeldWithoutOverflow) {
  MalletAt(120, 50);
  PuckAt(100, 250, 300, -3e-13f);  // barely approaching: the crossing lies near 2e17
  random_.draws = {0.1, 0.1, 0.9, 0.9, 0.5};
  Move(0);
  EXPECT_EQ(intent_.TargetX, 225);
}

// In the last case y is 185 + 0.55 * 10 = 190.5, held to the mallet's limit of 185, while x is 225
// - 13.75 = 211.25, rounded to 211.
TEST_F(TunedOpponentTest, StrikeAimsFiftyFivePercentOfTheWayAndClamps) {
  struct Case {
    float puckX, puckY, malletX, malletY;
    std::int32_t wantX, wantY;
  } cases[] = {
      {12, 100, 20, 40, 30, 73},      // round(15.6) = 16, clamped to 30
      {100, 190, 100, 40, 100, 123},  // 122.50000000000001 in double rounds up
      {200, 195, 225, 185, 211, 185},
  };
  for (const Case& c : cases) {
    MalletAt(c.malletX, c.malletY);
    PuckAt(c.puckX, c.puckY, 10, -300);
    intent_ = OpponentIntent{0, 0, false, false, true, false};
    // Below level 1's attack chance of 0.9, so the ready mallet strikes.
    random_.draws = {0.1};
    Move(1);  // AttackLine 200
    EXPECT_EQ(intent_.TargetX, c.wantX);
    EXPECT_EQ(intent_.TargetY, c.wantY);
    EXPECT_TRUE(intent_.Fast);
    EXPECT_FALSE(intent_.StrikeReady);
  }
}

// Held at 185, the mallet stays 14 from a target at 199, more than level 0's step of 10, so the
// walk cannot finish. With the puck at 190 the distance is 5 and it arrives.
TEST_F(TunedOpponentTest, CrawlingPuckBeyondTheMalletsLimitIsChasedWithoutArriving) {
  MalletAt(120, 180);
  PuckAt(120, 199, 0, 5);
  for (int tick = 0; tick < 3; ++tick) {
    Move(0);
    EXPECT_EQ(Opponent().Y, 185);
    EXPECT_TRUE(intent_.Moving);
    EXPECT_FALSE(intent_.StrikeReady);
  }
  PuckAt(120, 190, 0, 5);
  Move(0);
  EXPECT_EQ(Opponent().Y, 185);  // put on the target, clamped back
  EXPECT_FALSE(intent_.Moving);
  EXPECT_TRUE(intent_.StrikeReady);
  EXPECT_EQ(random_.drawsTaken, 0);
}

// The chase needs a puck strictly inside the opponent's half: y 199 is chased in the test above, y
// 200 is not.
TEST_F(TunedOpponentTest, RestingPuckOnTheCentreLineIsNotChased) {
  MalletAt(120, 100);
  PuckAt(60, 200, 0, 0);
  random_.draws = {0.9};  // 4a: follow the puck's x
  Move(0);
  EXPECT_EQ(intent_.TargetX, 60);
  EXPECT_EQ(intent_.TargetY, 45);
  EXPECT_FALSE(intent_.ReadyOnArrival);
}

TEST_F(TunedOpponentTest, ProbabilitiesAreTheFloatsNearestTheirDecimals) {
  // Level 0 RetreatChance 0.4: the float lies above 0.4, so a draw of 0.4 retreats.
  MalletAt(80, 100);
  PuckAt(150, 60, 10, -300);  // behind the mallet: the fall-back branch
  // Noticed, not intercepting, then the draw under test. It passes only if the chance is compared
  // as the widened float, about 0.400000006, since 0.4 is not below the double 0.4.
  random_.draws = {0.1, 0.9, 0.4};
  Move(0);
  EXPECT_EQ(intent_.TargetX, 120);
  EXPECT_EQ(intent_.TargetY, 15);
  // Level 1 Alertness 0.65: the float lies below 0.65, so a draw of 0.65 is not noticed.
  intent_ = OpponentIntent{};
  random_.draws = {0.65};
  Move(1);
  EXPECT_FALSE(intent_.Moving);
  EXPECT_EQ(intent_.TargetX, 0);
}

// How many draws one decision takes: a wrong extra draw would shift every
// later decision.
struct DrawCase {
  // Holds spaces and commas, which GoogleTest does not allow in test names, so the suite passes it
  // through CaseName.
  const char* name;
  float puckX, puckY, puckVX, puckVY;
  float malletY;
  OpponentIntent intent;
  std::vector<double> draws;
  int want;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawCount : public TunedOpponentTest, public ::testing::WithParamInterface<DrawCase> {};

// All cases run at level 0: alertness 0.5, attack chance 0.2, retreat chance 0.4. The queued
// values steer the decision into the branch that the case names.
TEST_P(DrawCount, EachBranchDrawsExactlyWhereItDecides) {
  const DrawCase& c = GetParam();
  MalletAt(120, c.malletY);
  PuckAt(c.puckX, c.puckY, c.puckVX, c.puckVY);
  intent_ = c.intent;
  random_.draws.assign(c.draws.begin(), c.draws.end());
  Move(0);
  EXPECT_EQ(random_.drawsTaken, c.want) << c.name;
}

const OpponentIntent Deciding{};
const OpponentIntent Ready{120, 50, false, false, true, false};
// The target is 60 from a mallet at x 120, so level 0's step of 10 cannot end the walk within the
// tick. At the face-off the same intent still costs a draw, because the resting puck interrupts
// the walk.
const OpponentIntent Walking{60, 50, true, false, false, false};

INSTANTIATE_TEST_SUITE_P(
    TunedOpponent, DrawCount,
    ::testing::Values(
        DrawCase{"away, in front", 120, 300, 0, 100, 50, Deciding, {0.9}, 1},
        DrawCase{"away, behind", 120, 30, 50, 100, 50, Deciding, {}, 0},
        DrawCase{"at rest at the face-off", 120, 200, 0, 0, 40, Walking, {0.9}, 1},
        DrawCase{"walking", 120, 300, 0, -100, 50, Walking, {}, 0},
        DrawCase{"not noticed", 120, 300, 0, -100, 50, Deciding, {0.7}, 1},
        DrawCase{"intercept", 100, 150, -200, -100, 50, Deciding, {0.1, 0.1, 0.5}, 3},
        DrawCase{"hopeless", 100, 150, 400, -100, 50, Deciding, {0.1, 0.1, 0.1, 0.1, 0.5}, 5},
        DrawCase{"looked away", 100, 150, -200, -100, 50, Deciding, {0.1, 0.9, 0.9}, 3},
        DrawCase{"behind, noticed", 120, 30, 0, -100, 50, Deciding, {0.1, 0.1, 0.9}, 3},
        DrawCase{"ready, steep", 120, 150, 10, -300, 50, Ready, {0.9}, 1},
        DrawCase{"ready, flat", 120, 150, 300, -100, 50, Ready, {}, 0},
        DrawCase{"ready, beyond the line", 120, 250, 0, -300, 50, Ready, {}, 0},
        DrawCase{"crawling in its half", 120, 150, 0, -10, 50, Ready, {}, 0}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return CaseName(info.param.name); });

// Twenty ticks would be ample for the pending walk to (77, 88) to arrive and clear Moving if this
// level acted on the intent.
TEST_F(TunedOpponentTest, LevelTwoNeitherDrawsNorTouchesTheIntent) {
  const OpponentIntent before{77, 88, true, false, true, false};
  intent_ = before;
  PuckAt(100, 150, -200, -100);
  for (int i = 0; i < 20; ++i) Move(2);
  EXPECT_EQ(random_.drawsTaken, 0);
  EXPECT_EQ(intent_.TargetX, 77);
  EXPECT_EQ(intent_.TargetY, 88);
  EXPECT_TRUE(intent_.Moving);
  EXPECT_TRUE(intent_.StrikeReady);
}

TEST_F(TunedOpponentTest, SubStepPlaceStartsAtThePreviousPosition) {
  PuckAt(120, 300, 0, 100);
  MalletAt(120, 45);
  WalkingTo(60, 45);
  Move(1);
  EXPECT_EQ(Opponent().SubX, 120);
  EXPECT_EQ(Opponent().SubY, 45);
  EXPECT_EQ(Opponent().X, 100);
}

}  // namespace
}  // namespace skorvane

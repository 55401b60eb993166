// The scripted player: its pointer never moves faster than its limit, it does
// move, and the same seed gives the same play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/headless/headless_game.h"

namespace skorvane::headless {
namespace {

// Notes the player's target at every tick of a match.
class TargetTrail final : public TickObserver {
 public:
  // One entry a tick, in order, taken before the tick runs. Entries pile up over matches until the
  // caller clears them.
  std::vector<PlayerTarget> targets;
  void BeforeTick(HeadlessGame& game) override { targets.push_back(game.Model().target); }
};

struct PlayerCase {
  const char* name;
  int level;
  PlayerStyle style;
};

void PrintTo(const PlayerCase& c, std::ostream* os) { *os << c.name; }

class ScriptedPlayerTest : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(ScriptedPlayerTest, PointerStepsStayWithinTheSpeedLimitAndKeepToThePlayersHalf) {
  const PlayerCase& c = GetParam();
  HeadlessGame game(11, c.style, 12);
  game.SetLevel(c.level);
  TargetTrail trail;
  PlayerTarget previous = game.Model().target;  // where the hand laid the mouse
  // The previous target is not reset between the two matches, so the step from the last target of
  // one to the first of the next is held to the speed limit too.
  for (int match = 0; match < 2; ++match) {
    trail.targets.clear();
    game.PlayMatch(&trail);
    ASSERT_GT(trail.targets.size(), 1000u);
    double longest = 0, travelled = 0;
    for (const PlayerTarget& t : trail.targets) {
      // The limit is on the straight-line distance: 30 across and 40 down count as 50, not as 40.
      const double step = std::hypot(double(t.X) - previous.X, double(t.Y) - previous.Y);
      longest = std::max(longest, step);
      travelled += step;
      // An assertion ends the test at the first target outside the bounds instead of reporting
      // every later tick as well.
      ASSERT_GE(t.X, 15);
      ASSERT_LE(t.X, 225);
      ASSERT_GE(t.Y, 225.5);
      ASSERT_LE(t.Y, 385);
      previous = t;
    }
    EXPECT_LE(longest, c.style.maxStep);
    // The upper limit alone would pass for a pointer that hardly moves. With a maxStep of 20 the
    // longest step must be above 18 and at most 20.
    EXPECT_GT(longest, c.style.maxStep * 0.9) << "the player never moved at full speed";
    // One quick jump is not enough either: at a maxStep of 60 the pointer must cover more than
    // 1200 in each match.
    EXPECT_GT(travelled, 20 * c.style.maxStep);
  }
}

// Fields not set here keep PlayerStyle's defaults.
PlayerStyle Style(double maxStep, int reaction, double jitter) {
  PlayerStyle style;
  style.maxStep = maxStep;
  style.reactionTicks = reaction;
  style.jitter = jitter;
  return style;
}

INSTANTIATE_TEST_SUITE_P(Styles, ScriptedPlayerTest,
                         ::testing::Values(PlayerCase{"Default", 0, PlayerStyle{}},
                                           PlayerCase{"SlowLateLevel2", 2, Style(20, 6, 3)},
                                           PlayerCase{"FastInstantLevel5", 5, Style(60, 0, 0)}),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) {
                           // GoogleTest takes only letters, digits and underscores here and needs
                           // each name to be unique, so the cases' names have no spaces.
                           return std::string(info.param.name);
                         });

// The game's own seed stays at 5, so two trails can differ only through the player's seed.
std::vector<PlayerTarget> PlayOneMatch(std::uint64_t playerSeed) {
  HeadlessGame game(5, PlayerStyle{}, playerSeed);
  game.SetLevel(1);
  TargetTrail trail;
  game.PlayMatch(&trail);
  return trail.targets;
}

bool SameTrail(const std::vector<PlayerTarget>& a, const std::vector<PlayerTarget>& b) {
  // Matches of different length are different play, and the check also keeps the index below
  // within both trails.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compared with no tolerance, since the same seed must repeat the play exactly.
    if (a[i].X != b[i].X || a[i].Y != b[i].Y) return false;
  }
  return true;
}

TEST(ScriptedPlayer, TheSameSeedPlaysTheSameMatchAndAnotherSeedDoesNot) {
  EXPECT_TRUE(SameTrail(PlayOneMatch(3), PlayOneMatch(3)));
  EXPECT_FALSE(SameTrail(PlayOneMatch(3), PlayOneMatch(4)));
}

TEST(ScriptedPlayer, AReactionTimeBeyondItsMemoryIsHeldToTheLongestItKeeps) {
  PlayerStyle style;
  style.reactionTicks = 1000;
  // Style() gives back the style the player holds, not the one passed in, so the 1000 shows here
  // as the maximum.
  EXPECT_EQ(ScriptedPlayer(style, 1).Style().reactionTicks, ScriptedPlayer::MaxReactionTicks);
}

}  // namespace
}  // namespace skorvane::headless

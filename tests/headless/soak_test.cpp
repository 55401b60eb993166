// The soak: a short run holds every invariant, and a game broken on purpose is
// caught at once with a report whose script replays the broken tick.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "tools/headless/headless_game.h"
#include "tools/simtrace/simtrace.h"
#include "tools/soak/soak.h"

namespace skorvane::soak {
namespace {

// Runs the soak both ways: an untouched run must report no violation and have counts that add up,
// and a tampered one must report what broke and where. A Tamper's function goes in as
// beforeEachTick and disturbs the game at a tick it picks itself; RunSoak then returns the
// violation as text. The replay script is cut out of that text and run through simtrace, so the
// report's wording and simtrace's input format have to change together.
TEST(Soak, ARunAtEveryLevelHoldsEveryInvariant) {
  SoakConfig config;
  config.seed = 20;
  config.seconds = 600;
  config.runs = 2;
  config.matchesPerRun = 12;
  const SoakReport report = RunSoak(config);
  // The optional is read only when the expectation fails, which is just when it holds a value.
  EXPECT_FALSE(report.violation.has_value()) << *report.violation;
  // 2 runs of 12 matches each.
  EXPECT_EQ(report.matches, 24u);
  EXPECT_EQ(report.wins + report.defeats + report.timeUps, 24u);
  // A win need not beat the record that stands, so this is a bound and not an equality.
  EXPECT_LE(report.newRecords, report.wins);
  EXPECT_GT(report.ticks, 24u * 1000u);
}

struct Tamper {
  const char* name;
  // Called before every tick, so it must test for its own tick or it would act on all of them.
  std::function<void(headless::HeadlessGame&)> breakIt;
  const char* complaint;
};

void PrintTo(const Tamper& c, std::ostream* os) { *os << c.name; }

class SoakCatches : public ::testing::TestWithParam<Tamper> {};

TEST_P(SoakCatches, ABrokenInvariantWithTheSeedTickAndAReplayScript) {
  SoakConfig config;
  config.seed = 5;
  config.runs = 1;
  config.chaos = false;
  config.beforeEachTick = GetParam().breakIt;
  const SoakReport report = RunSoak(config);
  // Has to stop the test here, as the next line reads the optional's value.
  ASSERT_TRUE(report.violation.has_value());
  const std::string& text = *report.violation;
  EXPECT_NE(text.find(GetParam().complaint), std::string::npos) << text;
  // Pins the catch to the very first match: a break noticed only in a later one would name another
  // match and fail.
  EXPECT_NE(text.find("seed 5, run 0, level 0, match 0"), std::string::npos) << text;
  EXPECT_NE(text.find("tick "), std::string::npos) << text;

  // The script replays the tick in simtrace.
  const std::size_t script = text.find("# the state at the start of the tick");
  // Going on without the marker would make substr throw, since npos is past the end of the text.
  ASSERT_NE(script, std::string::npos) << text;
  std::istringstream in(text.substr(script));
  std::ostringstream out, err;
  EXPECT_EQ(simtrace::Run(in, out, err), simtrace::ExitOk) << err.str() << text;
  // A script that only sets positions also exits with ExitOk, so the output is checked to show
  // that a tick was really played.
  EXPECT_TRUE(out.str().starts_with("T 1 P ")) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Breaks, SoakCatches,
                         ::testing::Values(
                             // The pointer target is written past the player's bounds.
                             Tamper{"PlayerLeavesItsHalf",
                                    [](headless::HeadlessGame& game) {
                                      // Only y is wrong: 120 is well inside the rink's width, but
                                      // 150 is above the 225.5 where the player's half begins. The
                                      // complaint must name the same point, so the two change
                                      // together.
                                      if (game.TicksSoFar() == 300)
                                        game.Model().target = PlayerTarget{120, 150};
                                    },
                                    "player's mallet outside its half at (120, 150)"},
                             // A record appears that no win set.
                             Tamper{"RecordWithoutAWin",
                                    [](headless::HeadlessGame& game) {
                                      // Written straight into the book at index 0, the level being
                                      // played, so no win stands behind it. The complaint quotes
                                      // this text exactly, double space included.
                                      if (game.TicksSoFar() == 50)
                                        game.Book().SetText(0, "7-0  2:59 Nobody");
                                    },
                                    "level 0 record is '7-0  2:59 Nobody'"}),
                         [](const ::testing::TestParamInfo<Tamper>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace skorvane::soak

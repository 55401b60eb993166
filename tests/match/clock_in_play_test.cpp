// The match clock runs only while the puck is in play: never during a
// countdown and never while a goal's messages or windows are open, also when
// the goal falls during a countdown and its messages stay open past the serve.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

using Strings = std::vector<std::string>;

class ClockInPlayTest : public ::testing::Test {
 protected:
  MatchRig rig_;

  // One simulation tick with the puck aimed into a goal.
  void ScoreByTick(Goal side) {
    rig_.AimAtGoal(side);
    rig_.scheduler.Advance(SimulationIntervalMs);
  }
};

struct CountdownGoalCase {
  const char* name;
  std::int64_t goalTickAt;  // virtual time of the scoring tick, the press at 0
  std::int64_t holdMs;      // how long "You lost!" stays open
  std::int64_t serveAt;     // when the puck is served
};

void PrintTo(const CountdownGoalCase& c, std::ostream* os) { *os << c.name; }

class CountdownGoalTest : public ClockInPlayTest,
                          public ::testing::WithParamInterface<CountdownGoalCase> {};

// The countdown goes on from its step behind the message; when it comes to its
// serve before the message is closed, the serve waits for the first countdown
// tick after OK. Only then does the clock start.
TEST_P(CountdownGoalTest, TheClockStartsOnlyAtAServeAfterTheGoalsMessageHasClosed) {
  const CountdownGoalCase& c = GetParam();
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.labels[MatchLabel::CountdownDigit].texts.clear();
  rig_.labels[MatchLabel::TimeLeft].texts.clear();
  rig_.scheduler.Advance(c.goalTickAt - SimulationIntervalMs);
  rig_.boxes.dwell.holdMs = c.holdMs;

  ScoreByTick(Goal::ForOpponent);

  ASSERT_EQ(rig_.boxes.shown, Strings{"You lost!"});
  ASSERT_EQ(rig_.scheduler.Now(), c.goalTickAt + c.holdMs);
  EXPECT_EQ(rig_.Phase(), "Countdown");
  EXPECT_EQ(rig_.model.puck.VX, 0);  // not served behind the message
  EXPECT_EQ(rig_.model.puck.VY, 0);
  EXPECT_EQ(rig_.clockTimer.Calls(), 0);

  rig_.scheduler.Advance(c.serveAt - 1 - rig_.scheduler.Now());
  EXPECT_EQ(rig_.Phase(), "Countdown");
  EXPECT_EQ(rig_.model.puck.VY, 0);
  rig_.scheduler.Advance(1);
  EXPECT_EQ(rig_.Phase(), "Play");
  EXPECT_EQ(rig_.model.puck.VX, ServeDownVX);
  EXPECT_EQ(rig_.model.puck.VY, ServeDownVY);
  // One countdown, from "3" to "0", never restarted.
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].texts, (Strings{"3", "2", "1", "0", ""}));

  rig_.ParkPuck();
  rig_.scheduler.Advance(ClockIntervalMs - 1);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].texts, Strings{});
  EXPECT_EQ(rig_.State().ElapsedSeconds, 0);
  rig_.scheduler.Advance(1);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].texts, Strings{"2:59"});
}

INSTANTIATE_TEST_SUITE_P(
    WhereTheGoalFalls, CountdownGoalTest,
    ::testing::Values(CountdownGoalCase{"ClosedAtOnceAfterTheThree", 1025, 0, 5000},
                      CountdownGoalCase{"OpenOverTwoDigits", 1025, 2000, 5000},
                      CountdownGoalCase{"OpenPastTheServe", 2025, 8000, 11000},
                      CountdownGoalCase{"OpenAtTheServeToTheMillisecond", 4025, 975, 6000},
                      CountdownGoalCase{"OpenLongerThanAWholeMatch", 4025, 200000, 205000}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's seventh goal falls during a countdown and the name entry is
// left open for longer than a match lasts: no "Time Up" comes over it, the
// record keeps the time left when the goal fell, and the match is reset once.
TEST_F(ClockInPlayTest, ASeventhGoalInACountdownWithTheNameEntryLeftOpenEndsTheMatchOnce) {
  rig_.StartAndServe();
  rig_.ParkPuck();
  rig_.scheduler.Advance(3 * ClockIntervalMs);  // 2:57 left
  for (int goal = 0; goal < 6; ++goal) rig_.match.OnGoal(Goal::ForPlayer);
  ASSERT_EQ(rig_.Phase(), "Countdown");
  rig_.scheduler.Advance(2 * CountdownIntervalMs + 500);  // "2" shown
  ASSERT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");
  rig_.log.clear();
  rig_.boxes.shown.clear();
  rig_.labels[MatchLabel::TimeLeft].texts.clear();
  const int clockCallsBefore = rig_.clockTimer.Calls();
  bool clockOnInNameEntry = true;
  std::string digitInNameEntry;
  rig_.shell.onNameEntry = [&] {
    rig_.scheduler.Advance(400000);  // the player walks away for over six minutes
    clockOnInNameEntry = rig_.clockTimer.IsEnabled();
    digitInNameEntry = rig_.labels[MatchLabel::CountdownDigit].text;  // the serve would clear it
    const int level = rig_.match.State().Level;
    rig_.records.SetText(level, rig_.records.Text(level) + " Ann");
    rig_.records.Save();
  };

  ScoreByTick(Goal::ForPlayer);

  EXPECT_EQ(rig_.boxes.shown, (Strings{"You Get it!", "You defeated Level 0!"}));
  EXPECT_FALSE(clockOnInNameEntry);
  EXPECT_EQ(digitInNameEntry, "0");
  EXPECT_EQ(rig_.clockTimer.Calls(), clockCallsBefore);
  EXPECT_EQ(rig_.records.texts[0], "7-0  2:57 Ann");
  EXPECT_EQ(rig_.LogOf({"reset image"}), Strings{"reset image"});  // one match reset
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].texts, Strings{"3:00"});
  EXPECT_EQ(rig_.Phase(), "Idle");
  rig_.scheduler.Advance(200000);
  EXPECT_EQ(rig_.Phase(), "Idle");
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "3:00");
}

// Whatever happens after the puck is put on the opponent's mallet by a click on
// the time during each countdown (a goal at once, a goal later, no goal), every
// clock tick falls while the puck is in play.
TEST_F(ClockInPlayTest, EveryClockTickFallsInPlayWhenThePuckIsPutOnTheOpponentInCountdowns) {
  bool boxOpen = false;
  int ticksOutOfPlay = 0;
  int ticks = 0;
  rig_.clockTimer.SetHandler([&] {
    ++ticks;
    if (boxOpen || rig_.countdownTimer.IsEnabled()) ++ticksOutOfPlay;
    rig_.match.Apply(ClockTick{});
  });
  rig_.boxes.onOpen = [&](std::string_view) {
    boxOpen = true;
    rig_.scheduler.Advance(6000);  // each box stays open past a whole countdown
    boxOpen = false;
  };
  rig_.shell.onNameEntry = [&] {
    boxOpen = true;
    rig_.scheduler.Advance(300000);
    boxOpen = false;
  };
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  for (int second = 0; second < 600; ++second) {
    if (rig_.Phase() == "Idle")
      rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    if (rig_.countdownTimer.IsEnabled() && rig_.State().CountdownStep == 2) {
      rig_.match.Apply(TimeLeftClick{});
    }
    rig_.scheduler.Advance(1000);
  }
  EXPECT_EQ(ticksOutOfPlay, 0);
  EXPECT_GT(ticks, 0);
  EXPECT_FALSE(rig_.boxes.shown.empty());
}

}  // namespace
}  // namespace skorvane::testing

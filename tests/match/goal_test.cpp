// Goals: the message, the score and its colour, the face-off and the next
// countdown, and the end of a match with its result and record.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

using Strings = std::vector<std::string>;

// Drives a match in virtual time and checks what a goal does to its messages, score labels, clock,
// countdown and records. A goal comes either through a real simulation tick, with the puck aimed
// into a goal, or by calling the match's goal handler directly when a test only needs the score
// raised. The rig's shared log keeps boxes, record requests and windows in order, so tests clear
// it just before the goal they examine. Level choice comes before the serve, because it puts the
// match back to idle.
class GoalTest : public ::testing::Test {
 protected:
  MatchRig rig_;

  // One simulation tick with the puck aimed into a goal.
  void ScoreByTick(Goal side) {
    rig_.AimAtGoal(side);
    // One interval is 25 ms, enough for a single tick. The message opens inside that tick's
    // handler, so with a dwell set this returns only after the box has closed, and virtual time
    // has moved on by the dwell as well.
    rig_.scheduler.Advance(SimulationIntervalMs);
  }
  void ChooseLevel(int level) {
    rig_.match.Apply(LevelCommand{level});
    rig_.boxes.shown.clear();
    rig_.log.clear();
  }
};

TEST_F(GoalTest, ThePlayersFirstGoalShowsTheMessageOverTheOldScoreThenCountsIt) {
  rig_.StartAndServe();
  rig_.ParkPuck();
  rig_.scheduler.Advance(2000);
  std::string scoreWhileOpen;
  // Reads the label while the box is open. The final score alone could not show whether the count
  // came before or after the message.
  rig_.boxes.onOpen = [&](std::string_view) {
    scoreWhileOpen = rig_.labels[MatchLabel::PlayerScore].text;
  };
  rig_.log.clear();

  ScoreByTick(Goal::ForPlayer);

  EXPECT_EQ(rig_.boxes.shown, Strings{"You Get it!"});
  EXPECT_EQ(scoreWhileOpen, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].text, "1");
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].colour, ScoreGreen);
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].text, "0");
  // The tick redraws the rink with the puck in the goal before it calls the goal handler.
  EXPECT_EQ(rig_.LogOf({"box", "face-off", "redraw"}),
            (Strings{"redraw", "box You Get it!", "face-off", "redraw"}));
  EXPECT_EQ(rig_.Phase(), "Countdown");
  EXPECT_EQ(rig_.State().LastScorer, Goal::ForPlayer);
  EXPECT_EQ(rig_.model.puck.X, 120);
  EXPECT_EQ(rig_.model.puck.Y, 200);

  // The clock stays stopped until the next serve.
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:58");
  // The new countdown shows its digits at 1, 2, 3 and 4 s and serves at 5 s, so this ends exactly
  // on the serve. The clock has had no time to tick since, hence still 2:58.
  rig_.scheduler.Advance(5000);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:58");
  EXPECT_EQ(rig_.model.puck.VY, ServeUpVY);
  // Keeps the served puck from scoring during the next second, which would stop the clock again.
  rig_.ParkPuck();
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:57");
}

TEST_F(GoalTest, WhileAGoalMessageIsOpenThePlayStandsStill) {
  rig_.StartAndServe();
  // The box stays open for 3000 ms of virtual time. At one simulation call every 25 ms that makes
  // the 120 dropped calls expected below.
  rig_.boxes.dwell.holdMs = 3000;
  ScoreByTick(Goal::ForOpponent);
  EXPECT_EQ(rig_.boxes.shown, Strings{"You lost!"});
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].text, "1");
  EXPECT_EQ(rig_.simulationTimer.Dropped(),
            120);  // the simulation's calls while its handler waited
  // The goal fell 25 ms after the serve, before the first clock second was up, and the clock is
  // already stopped when the box opens. If it ran on behind the box, three calls would be counted
  // here.
  EXPECT_EQ(rig_.clockTimer.Calls(), 0);
  // These five calls are the opening countdown's: four digits and the serve.
  EXPECT_EQ(rig_.countdownTimer.Calls(), 5);  // the new countdown starts only after OK
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "3");
}

// GoalTest already derives from the Google Test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class SixthGoalTest : public GoalTest, public ::testing::WithParamInterface<Goal> {};

TEST_P(SixthGoalTest, TheSixthGoalTurnsOnlyTheScorersLabelMagenta) {
  const Goal side = GetParam();
  HeadlessLabel& scorer = side == Goal::ForPlayer ? rig_.labels[MatchLabel::PlayerScore]
                                                  : rig_.labels[MatchLabel::OpponentScore];
  HeadlessLabel& other = side == Goal::ForPlayer ? rig_.labels[MatchLabel::OpponentScore]
                                                 : rig_.labels[MatchLabel::PlayerScore];
  rig_.StartAndServe();
  // Gives the other side one goal, so that its label has a score of its own to keep, green, while
  // the scorer's turns magenta.
  rig_.match.OnGoal(side == Goal::ForPlayer ? Goal::ForOpponent : Goal::ForPlayer);
  // Goals after the first arrive while the countdown is running, and they still count.
  for (int goal = 1; goal <= 5; ++goal) rig_.match.OnGoal(side);
  EXPECT_EQ(scorer.text, "5");
  EXPECT_EQ(scorer.colour, ScoreGreen);
  rig_.match.OnGoal(side);
  EXPECT_EQ(scorer.text, "6");
  EXPECT_EQ(scorer.colour, ScoreMagenta);
  EXPECT_EQ(other.text, "1");
  EXPECT_EQ(other.colour, ScoreGreen);
  EXPECT_EQ(rig_.Phase(), "Countdown");
}

INSTANTIATE_TEST_SUITE_P(Sides, SixthGoalTest,
                         ::testing::Values(Goal::ForPlayer, Goal::ForOpponent),
                         [](const ::testing::TestParamInfo<Goal>& info) {
                           return std::string(info.param == Goal::ForPlayer ? "PlayerScores"
                                                                            : "OpponentScores");
                         });

// One stored record and the outcome of a 7-2 win with 2:57 left against it. The comparison's
// answer is set by the case, not worked out from the stored text.
struct WinCase {
  const char* name;
  const char* stored;  // the level's record before the win
  bool better;         // what the better-result test answers
  Strings expected;    // boxes, record requests and windows, in order
};

void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class WinTest : public GoalTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, TheSeventhGoalEndsTheMatchAndHandsANewRecordToTheNameEntry) {
  const WinCase& c = GetParam();
  ChooseLevel(3);
  rig_.records.texts[3] = c.stored;
  rig_.records.better = c.better;
  rig_.StartAndServe();
  rig_.ParkPuck();
  rig_.scheduler.Advance(3000);  // 2:57 left
  // This first goal stops the clock at 2:57. The other goals follow in the countdown with no time
  // passing, so the score reaches 6-2 with the time left unchanged.
  rig_.match.OnGoal(Goal::ForOpponent);
  rig_.match.OnGoal(Goal::ForOpponent);
  for (int goal = 0; goal < 6; ++goal) rig_.match.OnGoal(Goal::ForPlayer);
  rig_.log.clear();
  std::string scoreAtResult;
  bool magentaAtResult = false;
  rig_.boxes.onOpen = [&](std::string_view text) {
    // The goal's own message opens first, over the old score of 6-2; only the result box shows the
    // score with the seventh goal counted.
    if (!text.starts_with("You defeated")) return;
    scoreAtResult = rig_.labels[MatchLabel::PlayerScore].text + "-" +
                    rig_.labels[MatchLabel::OpponentScore].text;
    magentaAtResult = rig_.labels[MatchLabel::PlayerScore].colour == ScoreMagenta;
  };
  std::string listedInRecordsWindow;
  rig_.shell.onRecords = [&] { listedInRecordsWindow = rig_.records.texts[3]; };

  ScoreByTick(Goal::ForPlayer);

  EXPECT_EQ(rig_.LogOf({"box", "is better", "set", "name entry", "save", "records window"}),
            c.expected);
  EXPECT_EQ(scoreAtResult, "7-2");
  EXPECT_TRUE(magentaAtResult);
  // Tells the two outcomes apart by length: a refused record leaves three log entries, a new one
  // eight or nine.
  if (c.expected.size() > 3) {
    EXPECT_EQ(listedInRecordsWindow, "7-2  2:57 Ann");
    ASSERT_EQ(rig_.records.saved.size(), 2u);
    // The first index is the save, the second the level. The last save must hold the player's
    // name, not just the score and time.
    EXPECT_EQ(rig_.records.saved[1][3], "7-2  2:57 Ann");
  } else {
    EXPECT_EQ(rig_.records.texts[3], c.stored);
  }
  EXPECT_EQ(rig_.Phase(), "Idle");
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].text, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].colour, ScoreGreen);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "3:00");
}

// There is no "is better" entry: with "NO RECORD" stored, the win is recorded without a
// comparison, which is why that case passes although its answer is false. The result is set once
// without a name, so the name entry has a text to complete.
const Strings NewRecordWithoutAsking = {"box You Get it!",
                                        "box You defeated Level 3!",
                                        "set 3 7-2  2:57",
                                        "name entry",
                                        "set 3 7-2  2:57 Ann",
                                        "save",
                                        "save",
                                        "records window"};

INSTANTIATE_TEST_SUITE_P(
    Records, WinTest,
    ::testing::Values(WinCase{"NoRecordYet", "NO RECORD", false, NewRecordWithoutAsking},
                      WinCase{
                          "StoredRecordAtLeastAsGood",
                          "7-1  2:00 Bob",
                          false,
                          {"box You Get it!", "box You defeated Level 3!", "is better 3 7-2 2:57"}},
                      WinCase{"BetterThanStored",
                              "7-4  0:10 Bob",
                              true,
                              {"box You Get it!", "box You defeated Level 3!",
                               "is better 3 7-2 2:57", "set 3 7-2  2:57", "name entry",
                               "set 3 7-2  2:57 Ann", "save", "save", "records window"}},
                      WinCase{"HandEditedTextStartingWithN",
                              "Nobody",
                              true,
                              {"box You Get it!", "box You defeated Level 3!",
                               "is better 3 7-2 2:57", "set 3 7-2  2:57", "name entry",
                               "set 3 7-2  2:57 Ann", "save", "save", "records window"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeLeftCase {
  const char* name;
  // Taken from the 180 s of a match: 50 leaves 130 s, shown as 2:10, and 171 leaves 9 s, shown as
  // 0:09 with the padding zero. At 180 the clock shows 0:00 and the match can still be won.
  int clockSeconds;   // clock ticks before the first goal stops the clock
  const char* shown;  // the time left the clock shows then
};

void PrintTo(const TimeLeftCase& c, std::ostream* os) { *os << c.name; }

class WinTimeLeftTest : public GoalTest, public ::testing::WithParamInterface<TimeLeftCase> {};

// The win is compared and recorded with the time left as the clock showed it
// when the first goal stopped it: m:ss, nothing around it, down to the last
// second of the match.
TEST_P(WinTimeLeftTest, TheRecordTakesTheTimeLeftAsTheClockShowedIt) {
  const TimeLeftCase& c = GetParam();
  ChooseLevel(4);
  // Any text but "NO RECORD" will do: it makes the match ask for a comparison, and so puts the
  // time it passes into the log.
  rig_.records.texts[4] = "7-6  0:00 Bob";
  rig_.records.better = true;
  rig_.StartAndServe();
  rig_.ParkPuck();
  rig_.scheduler.Advance(c.clockSeconds * ClockIntervalMs);
  ASSERT_EQ(rig_.labels[MatchLabel::TimeLeft].text, c.shown);
  for (int goal = 0; goal < 6; ++goal) rig_.match.OnGoal(Goal::ForPlayer);
  rig_.log.clear();

  ScoreByTick(Goal::ForPlayer);

  const std::string shown(c.shown);
  // The comparison gets score and time one space apart, while the stored text has two spaces
  // between them.
  EXPECT_EQ(
      rig_.LogOf({"is better", "set"}),
      (Strings{"is better 4 7-0 " + shown, "set 4 7-0  " + shown, "set 4 7-0  " + shown + " Ann"}));
  ASSERT_EQ(rig_.records.saved.size(), 2u);
  EXPECT_EQ(rig_.records.saved[1][4], "7-0  " + shown + " Ann");
}

INSTANTIATE_TEST_SUITE_P(ClockTimes, WinTimeLeftTest,
                         ::testing::Values(TimeLeftCase{"BeforeTheFirstClockTick", 0, "3:00"},
                                           TimeLeftCase{"TenSecondsPastAMinute", 50, "2:10"},
                                           TimeLeftCase{"NineSecondsLeft", 171, "0:09"},
                                           TimeLeftCase{"TheLastSecond", 180, "0:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalTest, TheOpponentsSeventhGoalIsADefeatAndLeavesTheRecordAlone) {
  ChooseLevel(3);
  rig_.StartAndServe();
  rig_.match.OnGoal(Goal::ForPlayer);
  for (int goal = 0; goal < 6; ++goal) rig_.match.OnGoal(Goal::ForOpponent);
  rig_.boxes.shown.clear();
  rig_.log.clear();

  ScoreByTick(Goal::ForOpponent);

  EXPECT_EQ(rig_.boxes.shown, (Strings{"You lost!", "You were defeated by Level 3."}));
  // A defeat does not even ask whether the result is better.
  EXPECT_EQ(rig_.LogOf({"is better", "set", "name entry", "save", "records window"}), Strings{});
  EXPECT_EQ(rig_.Phase(), "Idle");
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].text, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].colour, ScoreGreen);
}

TEST_F(GoalTest, AGoalDuringTheCountdownLetsTheCountGoOnFromItsStep) {
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.scheduler.Advance(2000);
  ASSERT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");

  ScoreByTick(Goal::ForOpponent);

  EXPECT_EQ(rig_.boxes.shown, Strings{"You lost!"});
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].text, "1");
  EXPECT_EQ(rig_.Phase(), "Countdown");
  EXPECT_EQ(rig_.State().CountdownStep, 2);
  // The goal tick fell at 2025 ms after the press, so 975 ms more reaches the digit due at 3000. A
  // restarted countdown would show "3" only at 3025.
  rig_.scheduler.Advance(975);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "1");
  rig_.scheduler.Advance(2000);
  EXPECT_EQ(rig_.Phase(), "Play");
  EXPECT_EQ(rig_.model.puck.VX, ServeDownVX);
  EXPECT_EQ(rig_.model.puck.VY, ServeDownVY);
}

TEST_F(GoalTest, TheCountdownRunsOnWhileTheMessageOfAGoalInItIsOpen) {
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.scheduler.Advance(1000);
  rig_.boxes.dwell.holdMs = 2000;
  // The goal falls at 1025 ms and its box closes at 3025. The countdown ticks at 2000 and 3000
  // pass behind it, taking the digit from "3" to "1"; a goal in play instead starts its countdown
  // after the box closes.
  ScoreByTick(Goal::ForOpponent);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "1");
  EXPECT_EQ(rig_.Phase(), "Countdown");
}

TEST_F(GoalTest, AnUnknownGoalCodeChangesNothing) {
  rig_.StartAndServe();
  // Neither code names a scoring side, so the handler must open no message and leave the puck in
  // play.
  rig_.match.OnGoal(Goal::None);
  rig_.match.OnGoal(static_cast<Goal>(2));
  EXPECT_EQ(rig_.Phase(), "Play");
  EXPECT_TRUE(rig_.boxes.shown.empty());
}

}  // namespace
}  // namespace skorvane::testing

// The match in virtual time: start-up, the countdown and serve, the presses,
// pausing, the clock and time-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skorvane_version.h"
#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

using Strings = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so each one starts from its own idle rig with
// virtual time and log untouched by the others.
class MatchFlowTest : public ::testing::Test {
 protected:
  MatchRig rig_;
};

TEST_F(MatchFlowTest, StartUpLeavesAnIdleMatchWithThreeMinutesAndGreenZeros) {
  EXPECT_EQ(rig_.shell.caption, WindowTitle);
  EXPECT_EQ(rig_.labels[MatchLabel::LevelName].text, "Level 0");
  EXPECT_EQ(rig_.Phase(), "Idle");
  EXPECT_EQ(rig_.NoticeMismatch("Idle"), "");
  EXPECT_FALSE(rig_.labels[MatchLabel::CountdownDigit].visible);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "3:00");
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].text, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].text, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].colour, ScoreGreen);
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].colour, ScoreGreen);
  EXPECT_FALSE(rig_.shell.rinkInput);
  EXPECT_EQ(rig_.State().MatchSeconds, 180);
  EXPECT_EQ(rig_.model.puck.X, 120);
  EXPECT_EQ(rig_.model.puck.Y, 200);
}

// The countdown has five steps of 1000 ms: blank from the press, then 3, 2, 1 and 0 from 1000,
// 2000, 3000 and 4000 ms, with the serve at 5000 ms. The puck must stand still through all of
// them.
TEST_F(MatchFlowTest, CountdownShowsABlankSecondThenThreeToZeroAndServesUpLeftAtFiveSeconds) {
  rig_.match.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Left});
  EXPECT_EQ(rig_.Phase(), "Countdown");
  EXPECT_EQ(rig_.NoticeMismatch("Countdown"), "");
  EXPECT_TRUE(rig_.shell.rinkInput);

  const Strings digits = {"", "3", "2", "1", "0"};
  for (const std::string& digit : digits) {
    EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, digit);
    EXPECT_TRUE(rig_.labels[MatchLabel::CountdownDigit].visible);
    EXPECT_EQ(rig_.model.puck.VX, 0);
    // Stopping 1 ms short of the step and then adding that millisecond pins the change to the
    // exact edge; a timer running early or late by 1 ms would fail.
    rig_.scheduler.Advance(999);
    EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, digit);
    rig_.scheduler.Advance(1);
  }
  EXPECT_EQ(rig_.Phase(), "Play");
  EXPECT_EQ(rig_.NoticeMismatch("Play"), "");
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "");
  // The step goes back to 0 at the serve, which lets the next countdown begin with its blank
  // second.
  EXPECT_EQ(rig_.State().CountdownStep, 0);
  EXPECT_EQ(rig_.model.puck.VX, ServeUpVX);
  EXPECT_EQ(rig_.model.puck.VY, ServeUpVY);
  EXPECT_EQ(rig_.model.puck.VY, -266.666656f);

  // The clock is switched on by the serve, so its first tick falls a full 1000 ms after it, not on
  // a beat carried over from the countdown.
  rig_.scheduler.Advance(999);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "3:00");
  rig_.scheduler.Advance(1);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:59");
}

TEST_F(MatchFlowTest, TheSimulationRunsDuringTheCountdownAndDrawsThePuckUntilTheClockRuns) {
  // The puck rests on the centre spot during the countdown and is parked
  // after the serve, so each tick draws it once itself.
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.scheduler.Advance(5000);
  // 200 ticks in 5000 ms make one simulation tick every 25 ms.
  EXPECT_EQ(rig_.simulationTimer.Calls(), 200);
  EXPECT_EQ(rig_.drawing.puckDraws, 200 + 200);  // and once more while the clock is off
  rig_.ParkPuck();
  rig_.scheduler.Advance(1000);
  // One more second is 40 ticks. The clock is on now, so each adds a single draw and the total
  // goes from 400 to 440.
  EXPECT_EQ(rig_.drawing.puckDraws, 400 + 40);
}

class PressInIdleTest : public MatchFlowTest, public ::testing::WithParamInterface<Button> {};

TEST_P(PressInIdleTest, AnyButtonOverTheRinkOrPanelStartsTheCountdown) {
  for (const Surface over : {Surface::VisibleRink, Surface::SidePanel}) {
    // Each surface needs a rig of its own: the first press leaves Idle, and a second press on the
    // same rig would fall into the countdown, where it is ignored.
    MatchRig fresh;
    fresh.match.Apply(ButtonPress{.over = over, .button = GetParam()});
    EXPECT_EQ(fresh.Phase(), "Countdown") << "surface " << static_cast<int>(over);
    EXPECT_EQ(fresh.NoticeMismatch("Countdown"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressInIdleTest,
                         ::testing::Values(Button::Left, Button::Right, Button::Middle),
                         [](const ::testing::TestParamInfo<Button>& info) {
                           // The returned text becomes part of the test's name, so it must be
                           // unique and made of letters and digits.
                           return std::string(info.param == Button::Left    ? "Left"
                                              : info.param == Button::Right ? "Right"
                                                                            : "Middle");
                         });

// A press may neither pause, restart nor speed up the count. Two steps have passed when the
// buttons are tried, and the step must still be 2 after each.
TEST_F(MatchFlowTest, PressesDuringTheCountdownAreIgnored) {
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.scheduler.Advance(2000);
  for (const Button button : {Button::Left, Button::Right, Button::Middle}) {
    rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = button});
    EXPECT_EQ(rig_.Phase(), "Countdown") << "button " << static_cast<int>(button);
    EXPECT_EQ(rig_.State().CountdownStep, 2);
  }
  // 2000 ms before the presses and 3000 ms after make the usual 5000 ms, so the presses cost no
  // time either.
  rig_.scheduler.Advance(3000);
  EXPECT_EQ(rig_.Phase(), "Play");
}

// After 1500 ms the clock has ticked once and is 500 ms into the next second. Pausing drops those
// 500 ms: after resuming, 2:58 comes 1000 ms later, where a clock that kept them would show it
// after 500 ms.
TEST_F(MatchFlowTest, PauseDiscardsTheSecondUnderWayAndTheClockResumesAFullSecondLater) {
  rig_.StartAndServe();
  rig_.ParkPuck();
  rig_.scheduler.Advance(1500);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:59");

  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  EXPECT_EQ(rig_.Phase(), "Paused");
  EXPECT_EQ(rig_.NoticeMismatch("Paused"), "");
  // Ten seconds pass with the timers off, and the elapsed time stays at the one second counted
  // before the pause.
  rig_.scheduler.Advance(10'000);
  EXPECT_EQ(rig_.State().ElapsedSeconds, 1);

  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  EXPECT_EQ(rig_.Phase(), "Play");
  EXPECT_EQ(rig_.NoticeMismatch("Play"), "");
  rig_.scheduler.Advance(999);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:59");
  rig_.scheduler.Advance(1);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:58");
}

TEST_F(MatchFlowTest, ClockShowsZeroForASecondThenTimeUpWithTheScoreAndZeroStaysShown) {
  rig_.StartAndServe();
  // Two goals against four stay below the seven that end a match. They go straight to the goal
  // handler with no time between them, so a single countdown of 5000 ms follows them all.
  rig_.match.OnGoal(Goal::ForPlayer);
  rig_.match.OnGoal(Goal::ForPlayer);
  for (int i = 0; i < 4; ++i) rig_.match.OnGoal(Goal::ForOpponent);
  rig_.scheduler.Advance(5000);
  ASSERT_EQ(rig_.Phase(), "Play");
  rig_.ParkPuck();
  // The goals opened boxes and wrote log entries of their own; clearing both leaves only what the
  // time-up adds.
  rig_.log.clear();
  rig_.boxes.shown.clear();

  // 180 clock ticks bring the label to 0:00 but do not end the match. The 181st tick, a second
  // later, finds the time used up and opens the box.
  rig_.scheduler.Advance(180'000);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "0:00");
  EXPECT_TRUE(rig_.boxes.shown.empty());
  // These are taken while the box is open, since the reset that follows it sets the score labels
  // back to 0 and the test could no longer see them.
  bool simulationOffWhileOpen = false;
  std::string scoresWhileOpen;
  rig_.boxes.onOpen = [&](std::string_view) {
    simulationOffWhileOpen = !rig_.simulationTimer.IsEnabled();
    scoresWhileOpen = rig_.labels[MatchLabel::PlayerScore].text + "-" +
                      rig_.labels[MatchLabel::OpponentScore].text;
  };
  rig_.scheduler.Advance(999);
  EXPECT_TRUE(rig_.boxes.shown.empty());
  rig_.scheduler.Advance(1);

  EXPECT_EQ(rig_.boxes.shown, Strings{"Time Up\r\n2 - 4"});
  EXPECT_TRUE(simulationOffWhileOpen);
  EXPECT_EQ(scoresWhileOpen, "2-4");
  // The order matters: the box comes first, and the rink is set up again only after it closes, so
  // the player reads the result over the finished match.
  EXPECT_EQ(rig_.LogOf({"box", "face-off", "reset image"}),
            (Strings{"box Time Up\r\n2 - 4", "face-off", "reset image"}));
  EXPECT_EQ(rig_.Phase(), "Idle");
  EXPECT_EQ(rig_.NoticeMismatch("Idle"), "");
  EXPECT_FALSE(rig_.shell.rinkInput);
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].text, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::OpponentScore].text, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "0:00");
  EXPECT_EQ(rig_.State().ElapsedSeconds, 0);

  rig_.StartAndServe();
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text,
            "0:00");  // until the next match's first clock tick
  rig_.ParkPuck();
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:59");
}

// A reset returns the match to Idle but leaves the countdown's step and digit alone. Here it comes
// at step 2, so the next start needs only three more steps, 3000 ms instead of 5000, to reach the
// serve.
TEST_F(MatchFlowTest, AResetDuringTheCountdownLeavesTheCountToGoOnFromItsStep) {
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.scheduler.Advance(2000);
  ASSERT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");

  rig_.match.ResetMatch();
  EXPECT_EQ(rig_.Phase(), "Idle");
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");
  EXPECT_TRUE(rig_.labels[MatchLabel::CountdownDigit].visible);
  rig_.match.StartMatch();
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "1");
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "0");
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.Phase(), "Play");
}

// One run of goals and the serve expected after it. `endsMatch` says whether the goals finish the
// match, which decides how the test gets to the next serve.
struct ServeCase {
  const char* name;
  std::vector<Goal> goals;  // scored in play, in order
  bool endsMatch;
  float vx, vy;
};

void PrintTo(const ServeCase& c, std::ostream* os) { *os << c.name; }

class ServeDirectionTest : public MatchFlowTest, public ::testing::WithParamInterface<ServeCase> {};

TEST_P(ServeDirectionTest, TheServeGoesTowardTheSideThatConcededTheLastGoal) {
  const ServeCase& c = GetParam();
  rig_.StartAndServe();
  for (const Goal side : c.goals) rig_.match.OnGoal(side);
  // A finished match is idle and needs a new press; otherwise the countdown after the goal is
  // already running and only its 5000 ms must pass. The direction of the last goal has to outlive
  // the reset between matches.
  if (c.endsMatch) {
    ASSERT_EQ(rig_.Phase(), "Idle");
    rig_.StartAndServe();
  } else {
    ASSERT_EQ(rig_.Phase(), "Countdown");
    rig_.scheduler.Advance(5000);
  }
  EXPECT_EQ(rig_.Phase(), "Play");
  EXPECT_EQ(rig_.model.puck.VX, c.vx);
  EXPECT_EQ(rig_.model.puck.VY, c.vy);
}

// The player's goal is at the bottom, so a goal for the opponent sends the next serve down. The
// case with both sides scoring shows that the last goal decides, not the first.
INSTANTIATE_TEST_SUITE_P(
    Goals, ServeDirectionTest,
    ::testing::Values(
        ServeCase{"PlayerScored", {Goal::ForPlayer}, false, ServeUpVX, ServeUpVY},
        ServeCase{"OpponentScored", {Goal::ForOpponent}, false, ServeDownVX, ServeDownVY},
        ServeCase{"OpponentScoredLast",
                  {Goal::ForPlayer, Goal::ForOpponent},
                  false,
                  ServeDownVX,
                  ServeDownVY},
        ServeCase{"AfterADefeat", std::vector<Goal>(7, Goal::ForOpponent), true, ServeDownVX,
                  ServeDownVY},
        ServeCase{"AfterAWin", std::vector<Goal>(7, Goal::ForPlayer), true, ServeUpVX, ServeUpVY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchFlowTest, AWholeMatchPlaysOutInVirtualTime) {
  // The player keeps the mallet in front of its goal, level with the puck,
  // and the match runs until time is up or a side has won.
  int playerGoals = 0;
  int opponentGoals = 0;
  // Goals are counted from their boxes because the score labels are back at 0 once the match is
  // over.
  rig_.boxes.onOpen = [&](std::string_view text) {
    if (text == "You Get it!") ++playerGoals;
    if (text == "You lost!") ++opponentGoals;
  };
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  // The condition also steers: at every check it puts the pointer level with the puck, then asks
  // whether the match is idle again. The press above must come first, or the match would count as
  // over at once. An hour of virtual time is the limit.
  const bool over = rig_.scheduler.AdvanceUntil(
      [&] {
        MovePointer(rig_.match, Surface::VisibleRink, rig_.model.puck.X, 365);
        return rig_.Phase() == "Idle";
      },
      std::int64_t{60} * 60'000, SimulationIntervalMs);
  ASSERT_TRUE(over);
  ASSERT_FALSE(rig_.boxes.shown.empty());
  const std::string& last = rig_.boxes.shown.back();
  if (last.starts_with("Time Up")) {
    EXPECT_EQ(last,
              "Time Up\r\n" + std::to_string(playerGoals) + " - " + std::to_string(opponentGoals));
    EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "0:00");
    // 180 ticks count the time down and one more ends the match. Goals stop the clock between
    // ticks but add no calls.
    EXPECT_EQ(rig_.clockTimer.Calls(), 181);
  } else {
    EXPECT_TRUE(playerGoals == 7 || opponentGoals == 7) << last;
  }
  RecordProperty("result", last);
  RecordProperty("virtual_ms", std::to_string(rig_.scheduler.Now()));
}

}  // namespace
}  // namespace skorvane::testing

// The match in virtual time: start-up, the countdown and serve, the presses,
// pausing, the clock and time-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_rig.h"
#include "skorvane_version.h"

namespace skorvane::testing {
namespace {

using Strings = std::vector<std::string>;

class MatchFlowTest : public ::testing::Test {
 protected:
  MatchRig rig;
};

TEST_F(MatchFlowTest, StartUpLeavesAnIdleMatchWithThreeMinutesAndGreenZeros) {
  EXPECT_EQ(rig.shell.caption, WindowTitle);
  EXPECT_EQ(rig.labels.levelName.text, "Level 0");
  EXPECT_EQ(rig.Phase(), "Idle");
  EXPECT_EQ(rig.NoticeMismatch("Idle"), "");
  EXPECT_FALSE(rig.labels.countdownDigit.visible);
  EXPECT_EQ(rig.labels.timeLeft.text, "3:00");
  EXPECT_EQ(rig.labels.playerScore.text, "0");
  EXPECT_EQ(rig.labels.opponentScore.text, "0");
  EXPECT_EQ(rig.labels.playerScore.colour, ScoreGreen);
  EXPECT_EQ(rig.labels.opponentScore.colour, ScoreGreen);
  EXPECT_FALSE(rig.shell.rinkInput);
  EXPECT_EQ(rig.State().MatchSeconds, 180);
  EXPECT_EQ(rig.model.puck.X, 120);
  EXPECT_EQ(rig.model.puck.Y, 200);
}

TEST_F(MatchFlowTest, CountdownShowsABlankSecondThenThreeToZeroAndServesUpLeftAtFiveSeconds) {
  rig.match.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Left});
  EXPECT_EQ(rig.Phase(), "Countdown");
  EXPECT_EQ(rig.NoticeMismatch("Countdown"), "");
  EXPECT_TRUE(rig.shell.rinkInput);

  const Strings digits = {"", "3", "2", "1", "0"};
  for (const std::string& digit : digits) {
    EXPECT_EQ(rig.labels.countdownDigit.text, digit);
    EXPECT_TRUE(rig.labels.countdownDigit.visible);
    EXPECT_EQ(rig.model.puck.VX, 0);
    rig.scheduler.Advance(999);
    EXPECT_EQ(rig.labels.countdownDigit.text, digit);
    rig.scheduler.Advance(1);
  }
  EXPECT_EQ(rig.Phase(), "Play");
  EXPECT_EQ(rig.NoticeMismatch("Play"), "");
  EXPECT_EQ(rig.labels.countdownDigit.text, "");
  EXPECT_EQ(rig.State().CountdownStep, 0);
  EXPECT_EQ(rig.model.puck.VX, ServeUpVX);
  EXPECT_EQ(rig.model.puck.VY, ServeUpVY);
  EXPECT_EQ(rig.model.puck.VY, -266.666656f);

  rig.scheduler.Advance(999);
  EXPECT_EQ(rig.labels.timeLeft.text, "3:00");
  rig.scheduler.Advance(1);
  EXPECT_EQ(rig.labels.timeLeft.text, "2:59");
}

TEST_F(MatchFlowTest, TheSimulationRunsDuringTheCountdownAndDrawsThePuckUntilTheClockRuns) {
  // The puck rests on the centre spot during the countdown and is parked
  // after the serve, so each tick draws it once itself.
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.scheduler.Advance(5000);
  EXPECT_EQ(rig.simulationTimer.Calls(), 200);
  EXPECT_EQ(rig.drawing.puckDraws, 200 + 200);  // and once more while the clock is off
  rig.ParkPuck();
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.drawing.puckDraws, 400 + 40);
}

class PressInIdleTest : public MatchFlowTest, public ::testing::WithParamInterface<Button> {};

TEST_P(PressInIdleTest, AnyButtonOverTheRinkOrPanelStartsTheCountdown) {
  for (const Surface over : {Surface::VisibleRink, Surface::SidePanel}) {
    MatchRig fresh;
    fresh.match.Apply(ButtonPress{.over = over, .button = GetParam()});
    EXPECT_EQ(fresh.Phase(), "Countdown") << "surface " << static_cast<int>(over);
    EXPECT_EQ(fresh.NoticeMismatch("Countdown"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressInIdleTest,
                         ::testing::Values(Button::Left, Button::Right, Button::Middle),
                         [](const ::testing::TestParamInfo<Button>& info) {
                           return std::string(info.param == Button::Left    ? "Left"
                                              : info.param == Button::Right ? "Right"
                                                                            : "Middle");
                         });

TEST_F(MatchFlowTest, PressesDuringTheCountdownAreIgnored) {
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.scheduler.Advance(2000);
  for (const Button button : {Button::Left, Button::Right, Button::Middle}) {
    rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = button});
    EXPECT_EQ(rig.Phase(), "Countdown") << "button " << static_cast<int>(button);
    EXPECT_EQ(rig.State().CountdownStep, 2);
  }
  rig.scheduler.Advance(3000);
  EXPECT_EQ(rig.Phase(), "Play");
}

TEST_F(MatchFlowTest, PauseDiscardsTheSecondUnderWayAndTheClockResumesAFullSecondLater) {
  rig.StartAndServe();
  rig.ParkPuck();
  rig.scheduler.Advance(1500);
  EXPECT_EQ(rig.labels.timeLeft.text, "2:59");

  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  EXPECT_EQ(rig.Phase(), "Paused");
  EXPECT_EQ(rig.NoticeMismatch("Paused"), "");
  rig.scheduler.Advance(10'000);
  EXPECT_EQ(rig.State().ElapsedSeconds, 1);

  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  EXPECT_EQ(rig.Phase(), "Play");
  EXPECT_EQ(rig.NoticeMismatch("Play"), "");
  rig.scheduler.Advance(999);
  EXPECT_EQ(rig.labels.timeLeft.text, "2:59");
  rig.scheduler.Advance(1);
  EXPECT_EQ(rig.labels.timeLeft.text, "2:58");
}

TEST_F(MatchFlowTest, ClockShowsZeroForASecondThenTimeUpWithTheScoreAndZeroStaysShown) {
  rig.StartAndServe();
  rig.match.OnGoal(Goal::ForPlayer);
  rig.match.OnGoal(Goal::ForPlayer);
  for (int i = 0; i < 4; ++i) rig.match.OnGoal(Goal::ForOpponent);
  rig.scheduler.Advance(5000);
  ASSERT_EQ(rig.Phase(), "Play");
  rig.ParkPuck();
  rig.log.clear();
  rig.boxes.shown.clear();

  rig.scheduler.Advance(180'000);
  EXPECT_EQ(rig.labels.timeLeft.text, "0:00");
  EXPECT_TRUE(rig.boxes.shown.empty());
  bool simulationOffWhileOpen = false;
  std::string scoresWhileOpen;
  rig.boxes.onOpen = [&](std::string_view) {
    simulationOffWhileOpen = !rig.simulationTimer.IsEnabled();
    scoresWhileOpen = rig.labels.playerScore.text + "-" + rig.labels.opponentScore.text;
  };
  rig.scheduler.Advance(999);
  EXPECT_TRUE(rig.boxes.shown.empty());
  rig.scheduler.Advance(1);

  EXPECT_EQ(rig.boxes.shown, Strings{"Time Up\r\n2 - 4"});
  EXPECT_TRUE(simulationOffWhileOpen);
  EXPECT_EQ(scoresWhileOpen, "2-4");
  EXPECT_EQ(rig.LogOf({"box", "face-off", "reset image"}),
            (Strings{"box Time Up\r\n2 - 4", "face-off", "reset image"}));
  EXPECT_EQ(rig.Phase(), "Idle");
  EXPECT_EQ(rig.NoticeMismatch("Idle"), "");
  EXPECT_FALSE(rig.shell.rinkInput);
  EXPECT_EQ(rig.labels.playerScore.text, "0");
  EXPECT_EQ(rig.labels.opponentScore.text, "0");
  EXPECT_EQ(rig.labels.timeLeft.text, "0:00");
  EXPECT_EQ(rig.State().ElapsedSeconds, 0);

  rig.StartAndServe();
  EXPECT_EQ(rig.labels.timeLeft.text, "0:00");  // until the next match's first clock tick
  rig.ParkPuck();
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.labels.timeLeft.text, "2:59");
}

TEST_F(MatchFlowTest, AResetDuringTheCountdownLeavesTheCountToGoOnFromItsStep) {
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.scheduler.Advance(2000);
  ASSERT_EQ(rig.labels.countdownDigit.text, "2");

  rig.match.ResetMatch();
  EXPECT_EQ(rig.Phase(), "Idle");
  EXPECT_EQ(rig.labels.countdownDigit.text, "2");
  EXPECT_TRUE(rig.labels.countdownDigit.visible);
  rig.match.StartMatch();
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.labels.countdownDigit.text, "1");
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.labels.countdownDigit.text, "0");
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.Phase(), "Play");
}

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
  rig.StartAndServe();
  for (const Goal side : c.goals) rig.match.OnGoal(side);
  if (c.endsMatch) {
    ASSERT_EQ(rig.Phase(), "Idle");
    rig.StartAndServe();
  } else {
    ASSERT_EQ(rig.Phase(), "Countdown");
    rig.scheduler.Advance(5000);
  }
  EXPECT_EQ(rig.Phase(), "Play");
  EXPECT_EQ(rig.model.puck.VX, c.vx);
  EXPECT_EQ(rig.model.puck.VY, c.vy);
}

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
  rig.boxes.onOpen = [&](std::string_view text) {
    if (text == "You Get it!") ++playerGoals;
    if (text == "You lost!") ++opponentGoals;
  };
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  const bool over = rig.scheduler.AdvanceUntil(
      [&] {
        MovePointer(rig.match, Surface::VisibleRink, rig.model.puck.X, 365);
        return rig.Phase() == "Idle";
      },
      60 * 60'000, SimulationIntervalMs);
  ASSERT_TRUE(over);
  ASSERT_FALSE(rig.boxes.shown.empty());
  const std::string& last = rig.boxes.shown.back();
  if (last.starts_with("Time Up")) {
    EXPECT_EQ(last,
              "Time Up\r\n" + std::to_string(playerGoals) + " - " + std::to_string(opponentGoals));
    EXPECT_EQ(rig.labels.timeLeft.text, "0:00");
    EXPECT_EQ(rig.clockTimer.Calls(), 181);
  } else {
    EXPECT_TRUE(playerGoals == 7 || opponentGoals == 7) << last;
  }
  RecordProperty("result", last);
  RecordProperty("virtual_ms", std::to_string(rig.scheduler.Now()));
}

}  // namespace
}  // namespace skorvane::testing

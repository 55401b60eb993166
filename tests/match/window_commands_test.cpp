// The window's commands and the mouse presses in each phase of a match.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match_rig.h"

namespace skorvane::testing {
namespace {

using Strings = std::vector<std::string>;

// Brings a fresh rig into a phase: the serve is at 5 s, the puck is parked
// so no goal can interfere.
void EnterPhase(MatchRig& rig, const std::string& phase) {
  if (phase == "Idle") return;
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  if (phase == "Countdown") {
    rig.scheduler.Advance(2000);
  } else {
    rig.scheduler.Advance(5000);
    rig.ParkPuck();
    rig.scheduler.Advance(1500);
    if (phase == "Paused")
      rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  }
  ASSERT_EQ(rig.Phase(), phase);
  rig.log.clear();
}

struct Command {
  const char* name;
  std::function<void(MatchController&)> run;
};

const Command Start{"Start", [](MatchController& m) { m.Apply(StartCommand{}); }};
const Command Records{"Records", [](MatchController& m) { m.Apply(RecordsCommand{}); }};
const Command OtherLevel{"OtherLevel", [](MatchController& m) { m.Apply(LevelCommand{4}); }};
const Command SameLevel{"SameLevel", [](MatchController& m) { m.Apply(LevelCommand{0}); }};
const Command Help{"Help", [](MatchController& m) { m.Apply(HelpCommand{}); }};
const Command About{"About", [](MatchController& m) { m.Apply(AboutCommand{}); }};
const Command TimeRest{"TimeRestClick", [](MatchController& m) { m.Apply(TimeLeftClick{}); }};
const Command Left{"Left", [](MatchController& m) {
                     m.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
                   }};
const Command Right{"Right", [](MatchController& m) {
                      m.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Right});
                    }};
const Command Middle{"Middle", [](MatchController& m) {
                       m.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Middle});
                     }};

// The keys: P or Pause, and Esc (leaving the game does as Esc).
const Command PauseKey{"PauseKey", [](MatchController& m) { m.Apply(skorvane::PauseKey{}); }};
const Command Esc{"Esc", [](MatchController& m) { m.Apply(PauseRequest{}); }};

struct TransitionCase {
  const char* from;
  Command command;
  const char* to;
  Strings shell;  // what the shell is asked to show or open
};

const std::string LevelBox = "box 対戦相手のレベルを変えます。";
const char* const PausedCountdown = "PlayState 2 +countdownTimer";

void PrintTo(const TransitionCase& c, std::ostream* os) {
  *os << c.command.name << " from " << c.from;
}

class TransitionTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionTest, CommandLeadsToItsPhase) {
  const TransitionCase& c = GetParam();
  MatchRig rig;
  EnterPhase(rig, c.from);
  c.command.run(rig.match);
  EXPECT_EQ(rig.Phase(), c.to);
  EXPECT_EQ(rig.NoticeMismatch(c.to), "");
  EXPECT_EQ(rig.LogOf({"box", "help", "about", "records window"}), c.shell);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, TransitionTest,
    ::testing::Values(
        TransitionCase{"Idle", Start, "Countdown", {}},
        TransitionCase{"Idle", Records, "Idle", {"records window"}},
        TransitionCase{"Idle", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Idle", SameLevel, "Idle", {}},
        TransitionCase{"Idle", Help, "Idle", {"help"}},
        TransitionCase{"Idle", About, "Idle", {"about"}},
        TransitionCase{"Idle", TimeRest, "Idle", {}}, TransitionCase{"Idle", Left, "Countdown", {}},
        TransitionCase{"Idle", Right, "Countdown", {}},
        TransitionCase{"Idle", Middle, "Countdown", {}},
        TransitionCase{"Countdown", Start, "Countdown", {}},
        TransitionCase{"Countdown", Records, "Countdown", {"records window"}},
        TransitionCase{"Countdown", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Countdown", SameLevel, "Countdown", {}},
        TransitionCase{"Countdown", Help, "Countdown", {}},
        TransitionCase{"Countdown", About, PausedCountdown, {"about"}},
        TransitionCase{"Countdown", TimeRest, "Countdown", {}},
        TransitionCase{"Countdown", Left, "Countdown", {}},
        TransitionCase{"Countdown", Right, "Countdown", {}},
        TransitionCase{"Countdown", Middle, "Countdown", {}},
        TransitionCase{"Play", Start, "Countdown", {}},
        TransitionCase{"Play", Records, "Play", {"records window"}},
        TransitionCase{"Play", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Play", SameLevel, "Play", {}},
        TransitionCase{"Play", Help, "Paused", {"help"}},
        TransitionCase{"Play", About, "Paused", {"about"}},
        TransitionCase{"Play", TimeRest, "Play", {}}, TransitionCase{"Play", Left, "Play", {}},
        TransitionCase{"Play", Right, "Paused", {}}, TransitionCase{"Play", Middle, "Play", {}},
        TransitionCase{"Paused", Start, "Countdown", {}},
        TransitionCase{"Paused", Records, "Paused", {"records window"}},
        TransitionCase{"Paused", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Paused", SameLevel, "Paused", {}},
        TransitionCase{"Paused", Help, "Paused", {"help"}},
        TransitionCase{"Paused", About, "Paused", {"about"}},
        TransitionCase{"Paused", TimeRest, "Paused", {}},
        TransitionCase{"Paused", Left, "Play", {}}, TransitionCase{"Paused", Right, "Paused", {}},
        TransitionCase{"Paused", Middle, "Paused", {}},
        // The keys take the buttons' steps in a match, and leave an idle game idle.
        TransitionCase{"Idle", PauseKey, "Idle", {}}, TransitionCase{"Idle", Esc, "Idle", {}},
        TransitionCase{"Countdown", PauseKey, "Countdown", {}},
        TransitionCase{"Countdown", Esc, "Countdown", {}},
        TransitionCase{"Play", PauseKey, "Paused", {}}, TransitionCase{"Play", Esc, "Paused", {}},
        TransitionCase{"Paused", PauseKey, "Play", {}},
        TransitionCase{"Paused", Esc, "Paused", {}}),
    [](const auto& info) { return std::string(info.param.from) + "_" + info.param.command.name; });

class CommandTest : public ::testing::Test {
 protected:
  MatchRig rig;
};

TEST_F(CommandTest, AboutDuringTheCountdownLetsPlayRunBehindItWithThePauseNoticeShown) {
  EnterPhase(rig, "Countdown");
  bool pauseShownWhenOpened = false;
  rig.shell.onAbout = [&] { pauseShownWhenOpened = rig.labels.pauseNotice.visible; };
  rig.shell.aboutDwell.holdMs = 5000;

  rig.match.Apply(AboutCommand{});

  EXPECT_TRUE(pauseShownWhenOpened);
  EXPECT_EQ(rig.Phase(),
            "PlayState 2 +simulationTimer +clockTimer");  // served and playing, still Paused
  EXPECT_TRUE(rig.labels.pauseNotice.visible);
  EXPECT_TRUE(rig.labels.resumeHint.visible);
  EXPECT_FALSE(rig.labels.countdownDigit.visible);
  EXPECT_EQ(rig.labels.timeLeft.text, "2:58");
  EXPECT_EQ(rig.model.puck.VY == 0, false);

  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink,
                              .button = Button::Left});  // the simulation runs: no resume
  EXPECT_EQ(rig.Phase(), "PlayState 2 +simulationTimer +clockTimer");
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  EXPECT_EQ(rig.Phase(), "Paused");
  EXPECT_EQ(rig.NoticeMismatch("Paused"), "");
}

TEST_F(CommandTest, StartDuringACountdownShowingTwoGoesOnWithOne) {
  EnterPhase(rig, "Countdown");
  ASSERT_EQ(rig.labels.countdownDigit.text, "2");
  rig.model.puck.X = 30;
  rig.match.Apply(StartCommand{});
  EXPECT_EQ(rig.model.puck.X, 120);  // the reset placed it back
  EXPECT_EQ(rig.LogOf({"reset image", "redraw"}), (Strings{"reset image", "redraw"}));
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.labels.countdownDigit.text, "1");
}

TEST_F(CommandTest, ALevelChangeDuringTheCountdownLeavesTheDigitBesideTheIdlePrompt) {
  EnterPhase(rig, "Countdown");
  rig.match.Apply(LevelCommand{4});
  EXPECT_EQ(rig.State().Level, 4);
  EXPECT_EQ(rig.labels.levelName.text, "Level 4");
  EXPECT_EQ(rig.labels.idlePrompt.repaints, 1);
  EXPECT_TRUE(rig.labels.idlePrompt.visible);
  EXPECT_TRUE(rig.labels.countdownDigit.visible);
  EXPECT_EQ(rig.labels.countdownDigit.text, "2");

  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.labels.countdownDigit.text, "1");
}

TEST_F(CommandTest, TheMatchGoesOnWhileTheLevelMessageIsOpenThenIsAbandoned) {
  EnterPhase(rig, "Play");
  rig.match.OnGoal(Goal::ForPlayer);
  rig.scheduler.Advance(5000);
  rig.ParkPuck();
  const int clockCalls = rig.clockTimer.Calls();
  rig.boxes.dwell.holdMs = 2000;
  rig.match.Apply(LevelCommand{5});
  EXPECT_EQ(rig.clockTimer.Calls(), clockCalls + 2);  // it ran on behind the message
  EXPECT_EQ(rig.Phase(), "Idle");
  EXPECT_EQ(rig.labels.playerScore.text, "0");
  EXPECT_EQ(rig.labels.timeLeft.text, "3:00");
}

TEST_F(CommandTest, TheRecordsWindowLeavesAMatchRunningBehindIt) {
  EnterPhase(rig, "Play");
  rig.shell.recordsDwell.holdMs = 3000;
  const std::int16_t before = rig.State().ElapsedSeconds;
  rig.match.Apply(RecordsCommand{});
  EXPECT_EQ(rig.State().ElapsedSeconds, before + 3);
  EXPECT_EQ(rig.Phase(), "Play");
}

TEST_F(CommandTest, TheTimeLabelClickPutsThePuckOnTheOpponentAtRestAndNothingElse) {
  rig.model.mallets[OpponentMallet].X = 90;
  rig.model.mallets[OpponentMallet].Y = 55;
  rig.match.Apply(TimeLeftClick{});
  EXPECT_EQ(rig.model.puck.X, 90);
  EXPECT_EQ(rig.model.puck.Y, 55);
  EXPECT_EQ(rig.model.puck.VX, 0);
  EXPECT_EQ(rig.model.puck.VY, 0);
  EXPECT_TRUE(rig.log.empty());

  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink,
                              .button = Button::Left});  // StartMatch leaves the puck there
  EXPECT_EQ(rig.model.puck.X, 90);
  EXPECT_EQ(rig.model.puck.Y, 55);
}

TEST_F(CommandTest, ALevelOutsideTheMenuIsIgnored) {
  for (const std::int16_t level : {std::int16_t{-1}, std::int16_t{6}}) {
    rig.match.Apply(LevelCommand{level});
    EXPECT_EQ(rig.State().Level, 0);
  }
  EXPECT_TRUE(rig.log.empty());
}

}  // namespace
}  // namespace skorvane::testing

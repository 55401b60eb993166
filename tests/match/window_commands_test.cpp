// The window's commands and the mouse presses in each phase of a match.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

using Strings = std::vector<std::string>;

// Brings a fresh rig into a phase: the serve is at 5 s, the puck is parked
// so no goal can interfere.
void EnterPhase(MatchRig& rig, const std::string& phase) {
  // A fresh rig is already idle, with an empty log, so there is nothing to play or clear.
  if (phase == "Idle") return;
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  if (phase == "Countdown" || phase == "Held") {
    // Two seconds in, the countdown shows "2" and the serve is still three seconds away, which
    // leaves the tests room to advance further before play begins.
    rig.scheduler.Advance(2000);
    // Holding the countdown gives the same phase name as a pause in play, which is why the check
    // below expects "Paused" for "Held".
    if (phase == "Held") rig.match.Apply(PauseRequest{});
  } else {
    rig.scheduler.Advance(5000);
    // The puck is parked right at the serve, before time moves again. The 1500 ms that follow let
    // the clock tick once and stop halfway to its next tick.
    rig.ParkPuck();
    rig.scheduler.Advance(1500);
    if (phase == "Paused")
      rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  }
  // A failed ASSERT returns from this helper only; the calling test still goes on.
  ASSERT_EQ(rig.Phase(), phase == "Held" ? "Paused" : phase);
  // The steps taken to reach the phase are wiped from the log, so what a test reads there comes
  // from its own command.
  rig.log.clear();
}

// A named action on the controller. The name becomes part of the generated test name, so it may
// hold only letters, digits and underscores.
struct Command {
  const char* name;
  std::function<void(MatchController&)> run;
};

const Command Start{"Start", [](MatchController& m) { m.Apply(StartCommand{}); }};
const Command Records{"Records", [](MatchController& m) { m.Apply(RecordsCommand{}); }};
// A fresh rig plays at level 0, so 4 is a real change, while the 0 of the next command asks for
// the level already set.
const Command OtherLevel{"OtherLevel", [](MatchController& m) { m.Apply(LevelCommand{4}); }};
const Command SameLevel{"SameLevel", [](MatchController& m) { m.Apply(LevelCommand{0}); }};
const Command Help{"Help", [](MatchController& m) { m.Apply(HelpCommand{}); }};
const Command About{"About", [](MatchController& m) { m.Apply(AboutCommand{}); }};
const Command ClickTimeLeft{"TimeLeftClick", [](MatchController& m) { m.Apply(TimeLeftClick{}); }};
const Command Left{"Left", [](MatchController& m) {
                     m.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
                   }};
// This press lands on the side panel, while the left and middle ones land on the rink, so the
// table also covers a button pressed away from the rink.
const Command Right{"Right", [](MatchController& m) {
                      m.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Right});
                    }};
const Command Middle{"Middle", [](MatchController& m) {
                       m.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Middle});
                     }};

// The keys: P or Pause, and Esc (leaving the game does as Esc).
const Command PauseKey{"PauseKey", [](MatchController& m) { m.Apply(skorvane::PauseKey{}); }};
// This one only ever pauses: from "Paused" it stays there and a held countdown stays held, whereas
// the pause key resumes both.
const Command Esc{"Esc", [](MatchController& m) { m.Apply(PauseRequest{}); }};

// One row of the table: the phase to start from, the command to run, and what must follow. The
// target is a phase name, or the rig's raw description when the state has no name.
struct TransitionCase {
  const char* from;
  Command command;
  const char* to;
  Strings shell;  // what the shell is asked to show or open
};

// The log entry of the message box shown on a level change; its text says that the opponent's
// level will be changed.
const std::string LevelBox = "box 対戦相手のレベルを変えます。";
// What the rig reports when the state is Paused but the countdown timer still runs. About leaves a
// countdown like this, unlike a held countdown, which is reported as plain "Paused".
const char* const PausedCountdown = "PlayState 2 +countdownTimer";

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. A failing row then prints as, for example, "Right from Play".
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
  // An empty string means that the labels on show agree with the phase.
  EXPECT_EQ(rig.NoticeMismatch(c.to), "");
  // Only boxes and windows are compared; other log entries, such as the redraw after a start, do
  // not count. An empty list therefore also proves that nothing was opened.
  EXPECT_EQ(rig.LogOf({"box", "help", "about", "records window"}), c.shell);
}

// Each row runs on its own rig under a name such as "Play_Right", so a pair of phase and command
// may appear only once. Across the phases, a start leads to the countdown, a different level
// abandons the match for "Idle" after its message, and the records window leaves the phase as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Phases, TransitionTest,
    ::testing::Values(
        TransitionCase{"Idle", Start, "Countdown", {}},
        TransitionCase{"Idle", Records, "Idle", {"records window"}},
        TransitionCase{"Idle", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Idle", SameLevel, "Idle", {}},
        TransitionCase{"Idle", Help, "Idle", {"help"}},
        TransitionCase{"Idle", About, "Idle", {"about"}},
        TransitionCase{"Idle", ClickTimeLeft, "Idle", {}},
        TransitionCase{"Idle", Left, "Countdown", {}},
        TransitionCase{"Idle", Right, "Countdown", {}},
        TransitionCase{"Idle", Middle, "Countdown", {}},
        TransitionCase{"Countdown", Start, "Countdown", {}},
        TransitionCase{"Countdown", Records, "Countdown", {"records window"}},
        TransitionCase{"Countdown", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Countdown", SameLevel, "Countdown", {}},
        TransitionCase{"Countdown", Help, "Countdown", {}},
        TransitionCase{"Countdown", About, PausedCountdown, {"about"}},
        TransitionCase{"Countdown", ClickTimeLeft, "Countdown", {}},
        TransitionCase{"Countdown", Left, "Countdown", {}},
        TransitionCase{"Countdown", Right, "Countdown", {}},
        TransitionCase{"Countdown", Middle, "Countdown", {}},
        TransitionCase{"Play", Start, "Countdown", {}},
        TransitionCase{"Play", Records, "Play", {"records window"}},
        TransitionCase{"Play", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Play", SameLevel, "Play", {}},
        TransitionCase{"Play", Help, "Paused", {"help"}},
        TransitionCase{"Play", About, "Paused", {"about"}},
        TransitionCase{"Play", ClickTimeLeft, "Play", {}}, TransitionCase{"Play", Left, "Play", {}},
        TransitionCase{"Play", Right, "Paused", {}}, TransitionCase{"Play", Middle, "Play", {}},
        TransitionCase{"Paused", Start, "Countdown", {}},
        TransitionCase{"Paused", Records, "Paused", {"records window"}},
        TransitionCase{"Paused", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Paused", SameLevel, "Paused", {}},
        TransitionCase{"Paused", Help, "Paused", {"help"}},
        TransitionCase{"Paused", About, "Paused", {"about"}},
        TransitionCase{"Paused", ClickTimeLeft, "Paused", {}},
        TransitionCase{"Paused", Left, "Play", {}}, TransitionCase{"Paused", Right, "Paused", {}},
        TransitionCase{"Paused", Middle, "Paused", {}},
        // The keys take the buttons' steps in a match, and leave an idle game idle;
        // in a countdown, where the buttons do nothing, both hold it.
        TransitionCase{"Idle", PauseKey, "Idle", {}}, TransitionCase{"Idle", Esc, "Idle", {}},
        TransitionCase{"Countdown", PauseKey, "Paused", {}},
        TransitionCase{"Countdown", Esc, "Paused", {}},
        // A held countdown: the left button and the pause key take it up again,
        // the rest leave it held as an ordinary pause would.
        TransitionCase{"Held", Left, "Countdown", {}},
        TransitionCase{"Held", PauseKey, "Countdown", {}},
        TransitionCase{"Held", Right, "Paused", {}}, TransitionCase{"Held", Middle, "Paused", {}},
        TransitionCase{"Held", Esc, "Paused", {}}, TransitionCase{"Held", Help, "Paused", {"help"}},
        TransitionCase{"Held", About, "Paused", {"about"}},
        TransitionCase{"Held", Records, "Paused", {"records window"}},
        TransitionCase{"Held", Start, "Countdown", {}},
        TransitionCase{"Held", OtherLevel, "Idle", {LevelBox}},
        TransitionCase{"Play", PauseKey, "Paused", {}}, TransitionCase{"Play", Esc, "Paused", {}},
        TransitionCase{"Paused", PauseKey, "Play", {}},
        TransitionCase{"Paused", Esc, "Paused", {}}),
    [](const auto& info) { return std::string(info.param.from) + "_" + info.param.command.name; });

// GoogleTest builds a new fixture for every test, so each one starts with a fresh, idle rig at
// level 0.
class CommandTest : public ::testing::Test {
 protected:
  MatchRig rig_;
};

TEST_F(CommandTest, AboutDuringTheCountdownLetsPlayRunBehindItWithThePauseNoticeShown) {
  EnterPhase(rig_, "Countdown");
  bool pauseShownWhenOpened = false;
  // The label is read at the moment the window opens, which proves that the notice is already up
  // by then and not merely after the window closes.
  rig_.shell.onAbout = [&] { pauseShownWhenOpened = rig_.labels[MatchLabel::PauseNotice].visible; };
  // The window stays open for 5 s of virtual time. Entered at 2 s, the countdown serves at 5 s and
  // play runs until 7 s, so the clock ticks twice and shows 2:58.
  rig_.shell.aboutDwell.holdMs = 5000;

  rig_.match.Apply(AboutCommand{});

  EXPECT_TRUE(pauseShownWhenOpened);
  EXPECT_EQ(rig_.Phase(),
            "PlayState 2 +simulationTimer +clockTimer");  // served and playing, still Paused
  EXPECT_TRUE(rig_.labels[MatchLabel::PauseNotice].visible);
  EXPECT_TRUE(rig_.labels[MatchLabel::ResumeHint].visible);
  EXPECT_FALSE(rig_.labels[MatchLabel::CountdownDigit].visible);
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:58");
  // A puck in vertical motion confirms that the serve took place behind the window.
  EXPECT_EQ(rig_.model.puck.VY == 0, false);

  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink,
                               .button = Button::Left});  // the simulation runs: no resume
  EXPECT_EQ(rig_.Phase(), "PlayState 2 +simulationTimer +clockTimer");
  // The right button does take effect here: it stops both running timers, and the state is an
  // ordinary pause again.
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  EXPECT_EQ(rig_.Phase(), "Paused");
  EXPECT_EQ(rig_.NoticeMismatch("Paused"), "");
}

TEST_F(CommandTest, StartDuringACountdownShowingTwoGoesOnWithOne) {
  EnterPhase(rig_, "Countdown");
  ASSERT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");
  // Moving the puck off the centre line makes the reset visible, since it would otherwise already
  // be at 120.
  rig_.model.puck.X = 30;
  rig_.match.Apply(StartCommand{});
  EXPECT_EQ(rig_.model.puck.X, 120);  // the reset placed it back
  EXPECT_EQ(rig_.LogOf({"reset image", "redraw"}), (Strings{"reset image", "redraw"}));
  // The countdown step survives the start: one second later the digit goes from "2" to "1" instead
  // of counting from the top.
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "1");
}

TEST_F(CommandTest, ALevelChangeDuringTheCountdownLeavesTheDigitBesideTheIdlePrompt) {
  EnterPhase(rig_, "Countdown");
  rig_.match.Apply(LevelCommand{4});
  EXPECT_EQ(rig_.State().Level, 4);
  EXPECT_EQ(rig_.labels[MatchLabel::LevelName].text, "Level 4");
  EXPECT_EQ(rig_.labels[MatchLabel::IdlePrompt].repaints, 1);
  EXPECT_TRUE(rig_.labels[MatchLabel::IdlePrompt].visible);
  EXPECT_TRUE(rig_.labels[MatchLabel::CountdownDigit].visible);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");

  // The new match takes up the step the abandoned countdown left behind, so after one second the
  // digit is "1", not the first digit of a full countdown.
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.scheduler.Advance(1000);
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "1");
}

TEST_F(CommandTest, TheMatchGoesOnWhileTheLevelMessageIsOpenThenIsAbandoned) {
  EnterPhase(rig_, "Play");
  // The goal is reported directly, without moving the puck, so the score is no longer 0 and the
  // reset checked below has something to clear. Its countdown takes 5 s, after which the puck has
  // been served again and needs parking anew.
  rig_.match.OnGoal(Goal::ForPlayer);
  rig_.scheduler.Advance(5000);
  rig_.ParkPuck();
  const int clockCalls = rig_.clockTimer.Calls();
  // The message box holds for 2 s of virtual time, which is two clock ticks if the match is still
  // running behind it.
  rig_.boxes.dwell.holdMs = 2000;
  rig_.match.Apply(LevelCommand{5});
  EXPECT_EQ(rig_.clockTimer.Calls(), clockCalls + 2);  // it ran on behind the message
  EXPECT_EQ(rig_.Phase(), "Idle");
  EXPECT_EQ(rig_.labels[MatchLabel::PlayerScore].text, "0");
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "3:00");
}

TEST_F(CommandTest, TheRecordsWindowLeavesAMatchRunningBehindIt) {
  EnterPhase(rig_, "Play");
  // Three seconds with the window open must add exactly three to the elapsed time.
  rig_.shell.recordsDwell.holdMs = 3000;
  const int before = rig_.State().ElapsedSeconds;
  rig_.match.Apply(RecordsCommand{});
  EXPECT_EQ(rig_.State().ElapsedSeconds, before + 3);
  EXPECT_EQ(rig_.Phase(), "Play");
}

TEST_F(CommandTest, TheTimeLabelClickPutsThePuckOnTheOpponentAtRestAndNothingElse) {
  // The mallet is moved away from its usual place at (120, 40), so the puck can only get to (90,
  // 55) by being put on the mallet.
  rig_.model.mallets[OpponentMallet].X = 90;
  rig_.model.mallets[OpponentMallet].Y = 55;
  rig_.match.Apply(TimeLeftClick{});
  EXPECT_EQ(rig_.model.puck.X, 90);
  EXPECT_EQ(rig_.model.puck.Y, 55);
  EXPECT_EQ(rig_.model.puck.VX, 0);
  EXPECT_EQ(rig_.model.puck.VY, 0);
  // The click moves the puck in the model alone: no redraw, label change or window is logged.
  EXPECT_TRUE(rig_.log.empty());

  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink,
                               .button = Button::Left});  // StartMatch leaves the puck there
  EXPECT_EQ(rig_.model.puck.X, 90);
  EXPECT_EQ(rig_.model.puck.Y, 55);
}

TEST_F(CommandTest, ALevelOutsideTheMenuIsIgnored) {
  // These are the nearest values on either side of the levels 0 to 5. The empty log shows that
  // they do not bring up the level message either.
  for (const int level : {-1, 6}) {
    rig_.match.Apply(LevelCommand{level});
    EXPECT_EQ(rig_.State().Level, 0);
  }
  EXPECT_TRUE(rig_.log.empty());
}

}  // namespace
}  // namespace skorvane::testing

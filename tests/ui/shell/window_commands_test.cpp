// The window's commands while a match runs, through the menus and the modal
// windows they open: Records leaves the match running behind its window,
// About pauses play but lets a countdown run on, the Level command asks only
// for a new level and then abandons the match, and the time-up message ends a
// match with the clock at 0:00.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMessageBox>
#include <string>
#include <vector>

#include "tests/ui/shell/shell_test_support.h"
#include "ui/about_window.h"
#include "ui/records_window.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ShellHarness;

class WindowCommandsTest : public ::testing::Test {
 protected:
  WindowCommandsTest() : window_(shell_.Open()) {}
  // Runs before the members are destroyed, so a match left running or paused by a test is ended
  // while its window still exists.
  ~WindowCommandsTest() override { window_.Match().ResetMatch(); }

  void Trigger(const char* name) { ActionNamed(window_, name).trigger(); }
  bool Shown(MatchLabel label) { return LabelNamed(window_, label).isVisible(); }
  const MatchState& State() { return window_.Match().State(); }
  void Serve() {
    for (int i = 0; i < 5; ++i) window_.Match().Apply(CountdownTick{});
    window_.GameState().Model().puck.VX = 0;  // no goal while the test looks
    window_.GameState().Model().puck.VY = 0;
  }

  // Must stay declared before window_, which is bound to the window that this harness opens.
  ShellHarness shell_;
  GameShell& window_;
};

TEST_F(WindowCommandsTest, RecordsDuringPlayLeavesTheMatchRunningBehindItsWindow) {
  window_.Match().Apply(StartCommand{});
  Serve();
  bool runningBehind = false;
  ModalScript script;
  script.Then([&](QWidget& modal) {
    runningBehind = State().PlayState == PlayStatus::Running &&
                    window_.SimulationTimer().IsEnabled() && window_.ClockTimer().IsEnabled();
    dynamic_cast<RecordsWindow&>(modal).CloseButton().click();
  });
  Trigger("recordsAction");
  EXPECT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("recordsWindow")});
  EXPECT_TRUE(runningBehind);
  EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
}

TEST_F(WindowCommandsTest, AboutDuringPlayPausesBeforeItsWindowOpensAndClosingItDoesNotResume) {
  window_.Match().Apply(StartCommand{});
  Serve();
  bool pausedBehind = false;
  ModalScript script;
  script.Then([&](QWidget& modal) {
    pausedBehind = State().PlayState == PlayStatus::Paused &&
                   !window_.SimulationTimer().IsEnabled() && Shown(MatchLabel::PauseNotice);
    dynamic_cast<AboutWindow&>(modal).OkButton().click();
  });
  Trigger("aboutAction");
  EXPECT_TRUE(pausedBehind);
  EXPECT_EQ(State().PlayState, PlayStatus::Paused);
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
}

TEST_F(WindowCommandsTest, AboutDuringACountdownShowsThePauseNoticeWhileTheCountdownRunsOn) {
  window_.Match().Apply(StartCommand{});
  bool countdownOn = false;
  ModalScript script;
  script.Then([&](QWidget& modal) {
    countdownOn = window_.CountdownTimer().IsEnabled();
    ModalScript::ClickOk(modal);
  });
  Trigger("aboutAction");
  EXPECT_TRUE(countdownOn);
  EXPECT_TRUE(window_.CountdownTimer().IsEnabled());
  EXPECT_EQ(State().PlayState, PlayStatus::Paused);
  EXPECT_TRUE(Shown(MatchLabel::PauseNotice));
  EXPECT_TRUE(Shown(MatchLabel::CountdownDigit));
  // The serve turns play on behind the notice.
  for (int i = 0; i < 5; ++i) window_.Match().Apply(CountdownTick{});
  EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
  EXPECT_TRUE(window_.ClockTimer().IsEnabled());
  EXPECT_TRUE(Shown(MatchLabel::PauseNotice));
}

TEST_F(WindowCommandsTest, ChoosingTheCurrentLevelDoesNothingAndAnotherAsksThenAbandonsTheMatch) {
  window_.Match().Apply(StartCommand{});
  Serve();
  {
    ModalScript script;
    Trigger("levelAction0");
    EXPECT_TRUE(script.Seen().empty());
    EXPECT_EQ(State().PlayState, PlayStatus::Running);
  }
  bool stillRunningBehind = false;
  ModalScript script;
  script.Then([&](QWidget& modal) {
    stillRunningBehind = window_.SimulationTimer().IsEnabled();
    ModalScript::ClickOk(modal);
  });
  Trigger("levelAction4");
  EXPECT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("対戦相手のレベルを変えます。")});
  EXPECT_TRUE(stillRunningBehind);
  EXPECT_EQ(State().Level, 4);
  EXPECT_EQ(LabelNamed(window_, MatchLabel::LevelName).text(), QStringLiteral("Level 4"));
  EXPECT_EQ(State().PlayState, PlayStatus::Idle);
  EXPECT_TRUE(Shown(MatchLabel::IdlePrompt));
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
}

// The Level menu's items are radio items: the one of the level chosen is
// checked, whatever changed the level, and a choice that changes nothing
// leaves the check where the level stays.
TEST_F(WindowCommandsTest, TheLevelMenuChecksOnlyTheLevelChosen) {
  auto checked = [this] {
    std::vector<int> levels;
    for (int i = 0; i < LevelCount; ++i) {
      QAction& item = ActionNamed(window_, ("levelAction" + std::to_string(i)).c_str());
      EXPECT_TRUE(item.isCheckable());
      EXPECT_TRUE(item.actionGroup() != nullptr && item.actionGroup()->isExclusive());
      if (item.isChecked()) levels.push_back(i);
    }
    return levels;
  };
  EXPECT_EQ(checked(), std::vector<int>{0});
  {
    ModalScript script;
    script.ThenOk();
    Trigger("levelAction3");
    EXPECT_EQ(script.Seen().size(), 1u);
  }
  EXPECT_EQ(State().Level, 3);
  EXPECT_EQ(checked(), std::vector<int>{3});
  {
    ModalScript script;  // the level already chosen: no box, no change
    Trigger("levelAction3");
    EXPECT_TRUE(script.Seen().empty());
  }
  EXPECT_EQ(checked(), std::vector<int>{3});
  {
    ModalScript script;  // the level changed by other means than the menu
    script.ThenOk();
    window_.Match().Apply(LevelCommand{1});
  }
  EXPECT_EQ(checked(), std::vector<int>{1});
  window_.Match().Apply(LevelCommand{9});  // outside the menu: nothing
  EXPECT_EQ(checked(), std::vector<int>{1});
  window_.SetUpAtLevelZero();
  EXPECT_EQ(checked(), std::vector<int>{0});
}

TEST_F(WindowCommandsTest, TimeUpShowsTheScoreOnASecondLineAndLeavesTheClockAtZero) {
  window_.Match().Apply(StartCommand{});
  Serve();
  {
    ModalScript goal;
    goal.ThenOk();
    window_.Match().OnGoal(Goal::ForOpponent);
  }
  Serve();
  for (int tick = 0; tick < 180; ++tick) window_.Match().Apply(ClockTick{});
  EXPECT_EQ(LabelNamed(window_, MatchLabel::TimeLeft).text(), QStringLiteral("0:00"));

  bool simulationOffBehind = false;
  ModalScript script;
  script.Then([&](QWidget& modal) {
    simulationOffBehind = !window_.SimulationTimer().IsEnabled();
    ModalScript::ClickOk(modal);
  });
  window_.Match().Apply(ClockTick{});
  EXPECT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("Time Up\n0 - 1")});
  EXPECT_TRUE(simulationOffBehind);
  EXPECT_EQ(State().PlayState, PlayStatus::Idle);
  EXPECT_EQ(LabelNamed(window_, MatchLabel::TimeLeft).text(), QStringLiteral("0:00"));
  EXPECT_EQ(LabelNamed(window_, MatchLabel::OpponentScore).text(), QStringLiteral("0"));
  EXPECT_TRUE(Shown(MatchLabel::IdlePrompt));
}

}  // namespace
}  // namespace skorvane::ui

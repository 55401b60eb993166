// A game that waits and can be silenced: the pause keys in each phase, the
// pause when the player leaves for another program or minimises the window
// (not for the game's own boxes), and the View menu's Pause when inactive and
// Sound, on to begin with and kept in the settings file beside the zoom.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <string>

#include "tests/ui/shell/shell_test_support.h"
#include "ui/sound_player.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ShellHarness;

class ViewSwitchesTest : public ::testing::Test {
 protected:
  ViewSwitchesTest() : window_(shell_.Open()) {
    window_.Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&window_.Window());
  }
  ~ViewSwitchesTest() override { shell_.Window().Match().ResetMatch(); }

  void Key(Qt::Key key) { QTest::keyClick(&window_.Window(), key); }
  PlayStatus State() { return window_.Match().State().PlayState; }
  // Into play: the countdown's five ticks, straight from the timers' handlers.
  void Play() {
    window_.Match().Apply(StartCommand{});
    for (int i = 0; i < 5; ++i) window_.Match().Apply(CountdownTick{});
    ASSERT_TRUE(window_.ClockTimer().IsEnabled());
  }
  QString SettingsText() {
    QFile file(shell_.Folder() + QStringLiteral("/SKORVANE.INI"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }

  ShellHarness shell_;
  GameShell& window_;
};

TEST_F(ViewSwitchesTest, PAndPausePauseAndResumeEscPausesAndAnIdleGameStaysIdle) {
  for (const Qt::Key key : {Qt::Key_P, Qt::Key_Pause, Qt::Key_Escape}) Key(key);
  EXPECT_EQ(State(), PlayStatus::Idle);
  Play();
  Key(Qt::Key_P);
  EXPECT_EQ(State(), PlayStatus::Paused);
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
  EXPECT_FALSE(window_.ClockTimer().IsEnabled());
  EXPECT_TRUE(window_.Window().Label(MatchLabel::PauseNotice).isVisible());
  Key(Qt::Key_Pause);
  EXPECT_EQ(State(), PlayStatus::Running);
  EXPECT_TRUE(window_.ClockTimer().IsEnabled());
  Key(Qt::Key_Escape);
  EXPECT_EQ(State(), PlayStatus::Paused);
  Key(Qt::Key_Escape);  // Esc never resumes
  EXPECT_EQ(State(), PlayStatus::Paused);
}

TEST_F(ViewSwitchesTest, LeavingTheGamePausesAMatchInPlayButNotForTheGamesOwnBoxes) {
  Play();
  // One of the game's own boxes open: no leaving.
  ModalScript script;
  script.Then([&](QWidget& modal) {
    window_.OnApplicationState(Qt::ApplicationInactive);
    ModalScript::ClickOk(modal);
  });
  ActionNamed(window_, "recordsAction").trigger();
  EXPECT_EQ(State(), PlayStatus::Running);
  // Another program takes the focus.
  window_.OnApplicationState(Qt::ApplicationInactive);
  EXPECT_EQ(State(), PlayStatus::Paused);
  window_.OnApplicationState(Qt::ApplicationActive);
  EXPECT_EQ(State(), PlayStatus::Paused) << "it does not resume by itself";
  // Minimised.
  window_.Match().Apply(PauseKey{});
  ASSERT_EQ(State(), PlayStatus::Running);
  window_.Window().showMinimized();
  EXPECT_EQ(State(), PlayStatus::Paused);
  window_.Window().showNormal();
}

TEST_F(ViewSwitchesTest, WithPauseWhenInactiveOffLeavingLetsTheMatchRunAndTheChoiceIsKept) {
  ActionNamed(window_, "pauseWhenInactiveAction").trigger();
  EXPECT_FALSE(window_.Window().PauseWhenInactive());
  Play();
  window_.OnApplicationState(Qt::ApplicationInactive);
  EXPECT_EQ(State(), PlayStatus::Running);
  EXPECT_TRUE(SettingsText().contains(QStringLiteral("PAUSEINACTIVE=0")));
  GameShell& again = shell_.Open();
  EXPECT_FALSE(again.Window().PauseWhenInactive());
  EXPECT_TRUE(again.Window().Sound());
}

TEST_F(ViewSwitchesTest, SoundOffIsKeptAndADamagedValueIsOn) {
  QTest::keyClick(&window_.Window(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_FALSE(window_.Window().Sound());
  EXPECT_TRUE(SettingsText().contains(QStringLiteral("SOUND=0")));
  EXPECT_FALSE(shell_.Open().Window().Sound());
  // A value the game did not write reads as on.
  QFile file(shell_.Folder() + QStringLiteral("/SKORVANE.INI"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[VIEW]\nSOUND=maybe\nPAUSEINACTIVE=\n");
  file.close();
  GameShell& damaged = shell_.Open();
  EXPECT_TRUE(damaged.Window().Sound());
  EXPECT_TRUE(damaged.Window().PauseWhenInactive());
}

class CountedCues final : public SoundCues {
 public:
  int played = 0;
  void Play(SoundCue) override { ++played; }
};

TEST(SoundSwitch, PlaysNothingWhileOff) {
  CountedCues cues;
  SoundSwitch sound(cues);
  sound.Play(SoundCue::Hit);
  sound.SetOn(false);
  for (const SoundCue cue :
       {SoundCue::MeetWall, SoundCue::Hit, SoundCue::Smash, SoundCue::GoalDrop})
    sound.Play(cue);
  EXPECT_EQ(cues.played, 1);
  sound.SetOn(true);
  sound.Play(SoundCue::GoalDrop);
  EXPECT_EQ(cues.played, 2);
}

}  // namespace
}  // namespace skorvane::ui

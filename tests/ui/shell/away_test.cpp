// The player going away from a match in the real window, in each phase of
// it: another program taking the focus, the window minimised, a menu of the
// window opened. What they find on coming back: a countdown held on its
// digit, play paused, a pause left as it was, and nothing changed behind a
// box of the game's own. With View > Pause when inactive off, the match goes
// on whatever they do.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <string>
#include <tuple>

#include "tests/ui/shell/shell_test_support.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ShellHarness;

enum class Phase { Countdown, Play, Paused, BoxOpen };
enum class Away { FocusLost, Minimised, MenuOpened };

const char* NameOf(Phase phase) {
  switch (phase) {
    case Phase::Countdown:
      return "Countdown";
    case Phase::Play:
      return "Play";
    case Phase::Paused:
      return "Paused";
    case Phase::BoxOpen:
      return "BoxOpen";
  }
  return "?";
}

const char* NameOf(Away away) {
  switch (away) {
    case Away::FocusLost:
      return "FocusLost";
    case Away::Minimised:
      return "Minimised";
    case Away::MenuOpened:
      return "MenuOpened";
  }
  return "?";
}

// What the timers and the notices show, in one line.
struct Seen {
  PlayStatus play = PlayStatus::Idle;
  bool simulation = false, countdown = false, clock = false;
  bool pauseNotice = false, digitShown = false;
  QString digit, timeLeft;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "play " << static_cast<int>(s.play) << (s.simulation ? " +simulation" : "")
      << (s.countdown ? " +countdown" : "") << (s.clock ? " +clock" : "")
      << (s.pauseNotice ? " pause notice" : "") << (s.digitShown ? " digit " : " no digit ") << '"'
      << s.digit.toStdString() << "\" time " << s.timeLeft.toStdString();
}

class WindowAwayTest : public ::testing::Test {
 protected:
  WindowAwayTest() : game_(shell_.Open()) {
    game_.Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&game_.Window());
  }
  ~WindowAwayTest() override { shell_.Window().Match().ResetMatch(); }

  Seen Now() {
    MainWindow& w = game_.Window();
    return Seen{.play = game_.Match().State().PlayState,
                .simulation = game_.SimulationTimer().IsEnabled(),
                .countdown = game_.CountdownTimer().IsEnabled(),
                .clock = game_.ClockTimer().IsEnabled(),
                .pauseNotice = w.Label(MatchLabel::PauseNotice).isVisible(),
                .digitShown = w.Label(MatchLabel::CountdownDigit).isVisible(),
                .digit = w.Label(MatchLabel::CountdownDigit).text(),
                .timeLeft = w.Label(MatchLabel::TimeLeft).text()};
  }

  // The countdown's ticks and the clock's, straight from the timers' handlers.
  void Countdown(int ticks) {
    for (int i = 0; i < ticks; ++i) game_.Match().Apply(CountdownTick{});
  }
  void Enter(Phase phase) {
    game_.Match().Apply(StartCommand{});
    Countdown(phase == Phase::Countdown ? 2 : 5);  // "2" showing, or served
    if (phase == Phase::Countdown) return;
    game_.Match().Apply(ClockTick{});
    if (phase == Phase::Paused) game_.Match().Apply(PauseKey{});
  }

  // The window system's own report of a state change comes after the
  // change: taken now, not once the test has moved on.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  void GoAway(Away away) {
    MainWindow& w = game_.Window();
    switch (away) {
      case Away::FocusLost:
        game_.OnApplicationState(Qt::ApplicationInactive);
        break;
      case Away::Minimised:
        w.showMinimized();
        Settle();
        break;
      case Away::MenuOpened: {
        QMenu* menu = w.findChild<QMenu*>(QStringLiteral("gameMenu"));
        ASSERT_NE(menu, nullptr);
        w.menuBar()->setActiveAction(menu->menuAction());
        ASSERT_TRUE(testing::ProcessUntil([&] { return menu->isVisible(); }));
        break;
      }
    }
  }
  void ComeBack(Away away) {
    MainWindow& w = game_.Window();
    if (away == Away::Minimised) {
      w.showNormal();
      Settle();
    }
    if (away == Away::MenuOpened) {
      for (QMenu* menu : w.findChildren<QMenu*>()) menu->hide();
    }
    game_.OnApplicationState(Qt::ApplicationActive);
  }

  ShellHarness shell_;
  GameShell& game_;
};

class WindowAwayTableTest : public WindowAwayTest,
                            public ::testing::WithParamInterface<std::tuple<Phase, Away, bool>> {};

TEST_P(WindowAwayTableTest, ThePlayerFindsTheMatchHeldWhereTheyLeftIt) {
  const Phase phase = std::get<0>(GetParam());
  const Away away = std::get<1>(GetParam());
  const bool pauseWhenInactive = std::get<2>(GetParam());
  game_.Window().SetPauseWhenInactive(pauseWhenInactive);

  if (phase == Phase::BoxOpen) {
    // A goal's box open in play: the box is the game's own, and leaving
    // behind it is no leaving; once it is closed the countdown runs.
    Enter(Phase::Play);
    Seen inBox;
    ModalScript script;
    script.Then([&](QWidget& modal) {
      GoAway(away);
      inBox = Now();
      ComeBack(away);
      ModalScript::ClickOk(modal);
    });
    game_.Match().OnGoal(Goal::ForOpponent);
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(inBox.play, PlayStatus::Running);
    EXPECT_TRUE(inBox.simulation);
    EXPECT_FALSE(inBox.pauseNotice);
    const Seen after = Now();
    EXPECT_EQ(after.play, PlayStatus::Running);
    EXPECT_TRUE(after.countdown);
    EXPECT_FALSE(after.pauseNotice);
    return;
  }

  Enter(phase);
  const Seen before = Now();
  GoAway(away);
  ComeBack(away);
  const Seen back = Now();

  if (!pauseWhenInactive || phase == Phase::Paused) {
    EXPECT_EQ(back, before);
    return;
  }
  // Paused where it stood: nothing runs, the notice shows, the digit and the
  // clock read as they did.
  Seen held = before;
  held.play = PlayStatus::Paused;
  held.simulation = held.countdown = held.clock = false;
  held.pauseNotice = true;
  EXPECT_EQ(back, held);

  // The left button over the rink (or P) takes it up again: a countdown goes
  // on from its digit, play with its clock.
  QTest::mouseClick(&game_.Window().Rink(), Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_EQ(Now(), before);
  if (phase == Phase::Countdown) {
    Countdown(1);
    EXPECT_EQ(Now().digit, QStringLiteral("1"));
    Countdown(2);
    EXPECT_TRUE(Now().clock) << "served";
  }
}

INSTANTIATE_TEST_SUITE_P(PhasesAndWays, WindowAwayTableTest,
                         ::testing::Combine(::testing::Values(Phase::Countdown, Phase::Play,
                                                              Phase::Paused, Phase::BoxOpen),
                                            ::testing::Values(Away::FocusLost, Away::Minimised,
                                                              Away::MenuOpened),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(NameOf(std::get<0>(info.param))) + "_" +
                                  NameOf(std::get<1>(info.param)) +
                                  (std::get<2>(info.param) ? "_PauseWhenInactive" : "_RunsOn");
                         });

// A menu opened with no match in progress changes nothing; closing one does
// not resume the match it paused.
TEST_F(WindowAwayTest, AMenuPausesOnlyAMatchAndClosingItDoesNotResume) {
  MainWindow& w = game_.Window();
  QMenu* menu = w.findChild<QMenu*>(QStringLiteral("levelMenu"));
  ASSERT_NE(menu, nullptr);
  w.menuBar()->setActiveAction(menu->menuAction());
  ASSERT_TRUE(testing::ProcessUntil([&] { return menu->isVisible(); }));
  EXPECT_EQ(game_.Match().State().PlayState, PlayStatus::Idle);
  menu->hide();

  Enter(Phase::Play);
  w.menuBar()->setActiveAction(menu->menuAction());
  ASSERT_TRUE(testing::ProcessUntil([&] { return menu->isVisible(); }));
  EXPECT_EQ(game_.Match().State().PlayState, PlayStatus::Paused);
  QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_TRUE(testing::ProcessUntil([&] { return !menu->isVisible(); }));
  EXPECT_EQ(game_.Match().State().PlayState, PlayStatus::Paused);
}

}  // namespace
}  // namespace skorvane::ui

// The pointer over the main window, as the window system delivers it: moves
// over the panel and the rink become the player's target, presses over the
// disabled rink or its overlay labels reach the press handler through the
// panel, releases do nothing, the right button pauses and the left resumes;
// and the overlay labels repaint the rink beneath them from the retained
// image.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QWindow>
#include <string_view>

#include "tests/ui/shell/shell_test_support.h"

namespace skorvane::ui {
namespace {

using testing::SameInside;
using testing::ShellHarness;

class MainWindowInputTest : public ::testing::Test {
 protected:
  MainWindowInputTest() : window_(shell_.Open()) {}
  ~MainWindowInputTest() override { window_.Match().ResetMatch(); }

  QWindow* Handle() { return window_.Window().windowHandle(); }
  QPoint OnPanel(QPoint at) { return window_.Panel().mapTo(&window_.Window(), at); }
  QPoint OnRink(QPoint at) { return window_.Rink().mapTo(&window_.Window(), at); }
  QPoint OnLabel(std::string_view name) {
    QLabel& label = LabelNamed(window_, name);
    return label.mapTo(&window_.Window(), label.rect().center());
  }
  void Press(QPoint inWindow, Qt::MouseButton button) {
    QTest::mousePress(Handle(), button, {}, inWindow);
    QTest::mouseRelease(Handle(), button, {}, inWindow);
  }
  const RinkModel& Model() { return window_.GameState().Model(); }
  const MatchState& State() { return window_.Match().State(); }

  // From the countdown to play: the five countdown ticks, then a puck at rest
  // so that no goal comes while the test looks.
  void PlayAfterCountdown() {
    window_.Match().Apply(StartCommand{});
    for (int i = 0; i < 5; ++i) window_.Match().Apply(CountdownTick{});
    ASSERT_FALSE(window_.CountdownTimer().IsEnabled());
    window_.GameState().Model().puck.VX = 0;
    window_.GameState().Model().puck.VY = 0;
  }

  ShellHarness shell_;
  GameShell& window_;
};

struct MoveCase {
  const char* where;
  bool overRink;  // else over the panel
  QPoint at;      // in that surface's pixels
  float targetX, targetY;
};

const MoveCase Moves[] = {
    {"panel left of the rink", false, {10, 300}, 15, 284},
    {"panel right of the rink", false, {325, 300}, 225, 284},
    {"panel below the rink", false, {150, 430}, 110, 385},
    {"panel above the rink", false, {150, 5}, 110, 225.5f},
    {"rink, player's half", true, {100, 300}, 100, 300},
    {"rink, opponent's half", true, {100, 100}, 100, 225.5f},
    {"rink, under the idle message", true, {120, 138}, 120, 225.5f},
    {"panel, over the remaining time", false, {302, 218}, 225, 225.5f},
    {"panel, over the score", false, {300, 395}, 225, 379},
};

TEST_F(MainWindowInputTest,
       MovesOverPanelAndRinkBecomeTheClampedTargetWhetherTheRinkTakesInputOrNot) {
  for (bool rinkTakesInput : {false, true}) {
    if (rinkTakesInput) window_.Match().Apply(StartCommand{});
    ASSERT_EQ(window_.Rink().TakesInput(), rinkTakesInput);
    for (const MoveCase& c : Moves) {
      SCOPED_TRACE(std::string(c.where) + (rinkTakesInput ? ", rink enabled" : ", rink disabled"));
      QTest::mouseMove(Handle(), c.overRink ? OnRink(c.at) : OnPanel(c.at));
      EXPECT_FLOAT_EQ(Model().target.X, c.targetX);
      EXPECT_FLOAT_EQ(Model().target.Y, c.targetY);
    }
  }
}

struct PressCase {
  std::string_view where;  // "rink", "panel" or a label's name
  Qt::MouseButton button;
};

TEST_F(MainWindowInputTest, AnyPressOverTheIdleRinkItsLabelsOrThePanelStartsAMatch) {
  const PressCase cases[] = {
      {"rink", Qt::LeftButton},
      {"rink", Qt::RightButton},
      {"rink", Qt::MiddleButton},
      {NameOf(MatchLabel::IdlePrompt), Qt::LeftButton},
      {NameOf(MatchLabel::CountdownDigit), Qt::RightButton},
      {"panel", Qt::LeftButton},
      {NameOf(MatchLabel::PlayerScore), Qt::LeftButton},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " button " + std::to_string(c.button));
    window_.Match().ResetMatch();
    ASSERT_FALSE(window_.Rink().TakesInput());
    const std::string_view where = c.where;
    const QPoint at = where == "rink"    ? OnRink({120, 300})
                      : where == "panel" ? OnPanel({10, 10})
                                         : OnLabel(c.where);
    Press(at, c.button);
    EXPECT_EQ(State().PlayState, PlayStatus::Running);
    EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
    EXPECT_TRUE(window_.CountdownTimer().IsEnabled());
    EXPECT_FALSE(LabelNamed(window_, MatchLabel::IdlePrompt).isVisible());
    EXPECT_TRUE(LabelNamed(window_, MatchLabel::CountdownDigit).isVisible());
    EXPECT_TRUE(window_.Rink().TakesInput());
  }
}

TEST_F(MainWindowInputTest, AReleaseAloneChangesNothing) {
  QTest::mouseRelease(Handle(), Qt::LeftButton, {}, OnRink({120, 300}));
  QTest::mouseRelease(Handle(), Qt::RightButton, {}, OnPanel({10, 10}));
  EXPECT_EQ(State().PlayState, PlayStatus::Idle);
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
  EXPECT_TRUE(LabelNamed(window_, MatchLabel::IdlePrompt).isVisible());

  PlayAfterCountdown();
  QTest::mouseRelease(Handle(), Qt::RightButton, {}, OnRink({120, 300}));
  EXPECT_EQ(State().PlayState, PlayStatus::Running);
  EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
}

TEST_F(MainWindowInputTest, PressesDuringTheCountdownAreIgnored) {
  window_.Match().Apply(StartCommand{});
  Press(OnRink({120, 300}), Qt::RightButton);
  Press(OnLabel(NameOf(MatchLabel::CountdownDigit)), Qt::LeftButton);
  EXPECT_EQ(State().PlayState, PlayStatus::Running);
  EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
  EXPECT_FALSE(LabelNamed(window_, MatchLabel::PauseNotice).isVisible());
}

TEST_F(MainWindowInputTest, RightButtonPausesDuringPlayAndLeftButtonOverThePauseNoticeResumes) {
  PlayAfterCountdown();
  Press(OnRink({120, 300}), Qt::LeftButton);  // playing: the left button does nothing
  EXPECT_EQ(State().PlayState, PlayStatus::Running);

  Press(OnRink({120, 300}), Qt::RightButton);
  EXPECT_EQ(State().PlayState, PlayStatus::Paused);
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
  EXPECT_FALSE(window_.ClockTimer().IsEnabled());
  EXPECT_TRUE(LabelNamed(window_, MatchLabel::PauseNotice).isVisible());
  EXPECT_TRUE(LabelNamed(window_, MatchLabel::ResumeHint).isVisible());
  EXPECT_TRUE(LabelNamed(window_, "pauseHint").isVisible());

  Press(OnLabel(NameOf(MatchLabel::PauseNotice)),
        Qt::RightButton);  // paused: the right button does nothing
  EXPECT_EQ(State().PlayState, PlayStatus::Paused);

  Press(OnLabel(NameOf(MatchLabel::PauseNotice)), Qt::LeftButton);
  EXPECT_EQ(State().PlayState, PlayStatus::Running);
  EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
  EXPECT_TRUE(window_.ClockTimer().IsEnabled());
  EXPECT_FALSE(LabelNamed(window_, MatchLabel::PauseNotice).isVisible());
  EXPECT_FALSE(LabelNamed(window_, MatchLabel::ResumeHint).isVisible());
}

// The pointer is hidden over the rink and its messages while the simulation
// runs (the countdown and play) and shown while idle or paused; the side
// panel always shows it.
TEST_F(MainWindowInputTest, ThePointerIsHiddenOverTheRinkOnlyWhileTheSimulationRuns) {
  QWidget& window = window_.Window();
  auto shapeAt = [&window](QPoint inWindow) {
    const QWidget* under = window.childAt(inWindow);
    return under != nullptr ? under->cursor().shape() : Qt::BitmapCursor;
  };
  const QPoint rink = OnRink({120, 300});
  // Beside the rink, on the panel around it.
  const QRect rinkOnPanel(window_.Rink().mapTo(&window_.Panel(), QPoint(0, 0)),
                          window_.Rink().size());
  const QPoint panel = OnPanel({rinkOnPanel.right() + 4, rinkOnPanel.center().y()});
  ASSERT_FALSE(window_.Rink().isAncestorOf(window.childAt(panel)));
  ASSERT_NE(window.childAt(panel), &window_.Rink());
  auto expectShapes = [&](const char* when, Qt::CursorShape overRink, QPoint label) {
    SCOPED_TRACE(when);
    EXPECT_EQ(shapeAt(rink), overRink);
    EXPECT_EQ(shapeAt(label), overRink);
    EXPECT_EQ(shapeAt(panel), Qt::ArrowCursor);
  };
  expectShapes("idle", Qt::ArrowCursor, OnLabel(NameOf(MatchLabel::IdlePrompt)));
  window_.Match().Apply(StartCommand{});
  expectShapes("countdown", Qt::BlankCursor, OnLabel(NameOf(MatchLabel::CountdownDigit)));
  for (int i = 0; i < 5; ++i) window_.Match().Apply(CountdownTick{});
  window_.GameState().Model().puck.VX = 0;
  window_.GameState().Model().puck.VY = 0;
  expectShapes("play", Qt::BlankCursor, rink);
  Press(rink, Qt::RightButton);
  ASSERT_EQ(State().PlayState, PlayStatus::Paused);
  expectShapes("paused", Qt::ArrowCursor, OnLabel(NameOf(MatchLabel::PauseNotice)));
  Press(OnLabel(NameOf(MatchLabel::PauseNotice)), Qt::LeftButton);
  ASSERT_EQ(State().PlayState, PlayStatus::Running);
  expectShapes("resumed", Qt::BlankCursor, rink);
  window_.Match().ResetMatch();
  expectShapes("idle again", Qt::ArrowCursor, OnLabel(NameOf(MatchLabel::IdlePrompt)));
}

TEST_F(MainWindowInputTest,
       ClickOnTheRemainingTimeLabelPutsThePuckOnTheOpponentsMalletAndStartsNothing) {
  QLabel& time = LabelNamed(window_, MatchLabel::TimeLeft);
  QTest::mouseClick(Handle(), Qt::LeftButton, {},
                    time.mapTo(&window_.Window(), time.rect().center()));
  const Mallet& opponent = Model().mallets[OpponentMallet];
  EXPECT_EQ(Model().puck.X, opponent.X);
  EXPECT_EQ(Model().puck.Y, opponent.Y);
  EXPECT_EQ(Model().puck.VX, 0.0f);
  EXPECT_EQ(Model().puck.VY, 0.0f);
  EXPECT_EQ(State().PlayState, PlayStatus::Idle);
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
}

// Overlay labels over a rink that has drawing on it since the last reset.
class OverlayRepaintTest : public MainWindowInputTest {
 protected:
  // Draws the puck at the middle of `name`'s rectangle: the rink under the
  // label no longer shows the retained image.
  QRect DrawUnder(MatchLabel label) {
    const QRect area = LabelNamed(window_, label).geometry().intersected(QRect(0, 0, 240, 400));
    window_.Renderer().DrawPuck(static_cast<float>(area.center().x()),
                                static_cast<float>(area.center().y()));
    window_.Renderer().Changed().Clear();
    return area;
  }
  bool ShowsRetained(const QRect& area) {
    return SameInside(window_.Renderer().VisibleRink(), window_.Renderer().RetainedImage(), area);
  }
};

TEST_F(OverlayRepaintTest, HidingOrShowingAnOverlayRepaintsTheRinkUnderItFromTheRetainedImage) {
  const QRect idle = DrawUnder(MatchLabel::IdlePrompt);
  ASSERT_FALSE(ShowsRetained(idle));
  window_.Match().PauseMatch();  // hides the idle message, shows the pause notice
  EXPECT_TRUE(ShowsRetained(idle));

  const QRect pause = DrawUnder(MatchLabel::PauseNotice);
  ASSERT_FALSE(ShowsRetained(pause));
  window_.Match().ResetMatch();  // hides the pause notice
  EXPECT_TRUE(ShowsRetained(pause));
}

TEST_F(OverlayRepaintTest, RetextingTheCountdownRepaintsTheRinkUnderIt) {
  const QRect count = DrawUnder(MatchLabel::CountdownDigit);
  ASSERT_FALSE(ShowsRetained(count));
  window_.Match().Apply(CountdownTick{});  // "3"
  EXPECT_EQ(LabelNamed(window_, MatchLabel::CountdownDigit).text(), QStringLiteral("3"));
  EXPECT_TRUE(ShowsRetained(count));
}

TEST_F(OverlayRepaintTest, TheRinkWidgetPaintsTheVisibleRink) {
  DrawUnder(MatchLabel::CountdownDigit);
  const QImage shown = window_.Rink().grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(240, 400));
  // Away from the labels' text the widget shows the rink image itself.
  for (QPoint at : {QPoint(0, 0), QPoint(239, 399), QPoint(120, 300), QPoint(60, 60)}) {
    SCOPED_TRACE(at.x() * 1000 + at.y());
    EXPECT_EQ(shown.pixel(at), window_.Renderer().VisibleRink().pixel(at));
  }
}

}  // namespace
}  // namespace skorvane::ui

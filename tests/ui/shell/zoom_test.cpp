// The game at 1x, 2x, 3x and larger where the screen takes it: the whole window grows, the rink
// stays crisp (each of its pixels an N x N square), the pointer lands on the same rink and panel
// pixels as at 1x, the View menu and its keys change the zoom live (also during a match), the zoom
// is kept in its own section of the settings file, and the dialogs follow it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <string_view>

#include "records/records_store.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/about_window.h"
#include "ui/name_entry_window.h"
#include "ui/normal_place.h"
#include "ui/records_window.h"
#include "ui/splash_window.h"
#include "ui/window_placement.h"
#include "ui/zoom.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ShellHarness;

// --- the plain rules of the zoom ---------------------------------------------

struct SettingCase {
  const char* name;
  std::optional<std::string> value;
  int zoom;
};

void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.name; }

class ZoomSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ZoomSettingTest, NamesAWholeZoomUpToTheCapElseOne) {
  EXPECT_EQ(ZoomFromSetting(GetParam().value), GetParam().zoom);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ZoomSettingTest,
    ::testing::Values(SettingCase{"Missing", std::nullopt, 1}, SettingCase{"One", "1", 1},
                      SettingCase{"Two", "2", 2}, SettingCase{"Three", "3", 3},
                      SettingCase{"Empty", "", 1}, SettingCase{"Zero", "0", 1},
                      SettingCase{"Four", "4", 4}, SettingCase{"Nine", "9", 9},
                      SettingCase{"Ten", "10", 10}, SettingCase{"Sixteen", "16", 16},
                      SettingCase{"Seventeen", "17", 1}, SettingCase{"Hundred", "100", 1},
                      SettingCase{"Huge", "99999999999999999999", 1},
                      SettingCase{"PlusTwo", "+2", 1}, SettingCase{"SpaceTwo", " 2", 1},
                      SettingCase{"LeadingZeroTen", "010", 1}, SettingCase{"TwoWithAnX", "2x", 1},
                      SettingCase{"LeadingZero", "02", 1}, SettingCase{"Negative", "-2", 1},
                      SettingCase{"Fraction", "2.5", 1}, SettingCase{"Word", "two", 1},
                      SettingCase{"NulByte", std::string("2\0", 2), 1}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

TEST(ZoomSteps, StayWithinOneToTheCap) {
  EXPECT_EQ(FittingZoomIn(3, 3), 3);
  EXPECT_EQ(FittingZoomIn(16, 16), 16);
  EXPECT_EQ(FittingZoomOut(1, 3), 1);
  EXPECT_EQ(ZoomSetting(2), "2");
  EXPECT_EQ(ZoomSetting(7), "7");
  EXPECT_EQ(ZoomSetting(12), "12");
  EXPECT_EQ(ZoomSetting(40), "16");
  EXPECT_EQ(ZoomSetting(0), "1");
  // Every zoom written reads back as itself.
  for (int zoom = SmallestZoom; zoom <= LargestZoom; ++zoom)
    EXPECT_EQ(ZoomFromSetting(ZoomSetting(zoom)), zoom) << zoom;
}

TEST(ZoomSteps, AScaleTooLargeIsSaidOnOneLine) {
  EXPECT_EQ(ScaleDoesNotFit(3, QSize(1366, 768), 2),
            "skorvane: --scale 3 does not fit this screen (1366x768); showing 2x");
}

// Only the zooms that fit: in goes one larger when it fits, out the largest
// smaller one that fits (a zoom asked for on the command line may be larger).
TEST(ZoomSteps, InAndOutSkipTheZoomsThatDoNotFit) {
  struct Case {
    int zoom, largest, in, out;
  };
  for (const Case c : {Case{1, 1, 1, 1}, Case{1, 3, 2, 1}, Case{2, 2, 2, 1}, Case{2, 3, 3, 1},
                       Case{3, 3, 3, 2}, Case{3, 1, 3, 1}, Case{3, 2, 3, 2}, Case{2, 1, 2, 1},
                       Case{3, 4, 4, 2}, Case{4, 4, 4, 3}, Case{4, 9, 5, 3}, Case{6, 4, 6, 4}}) {
    SCOPED_TRACE(std::to_string(c.zoom) + " with " + std::to_string(c.largest) + " fitting");
    EXPECT_EQ(FittingZoomIn(c.zoom, c.largest), c.in);
    EXPECT_EQ(FittingZoomOut(c.zoom, c.largest), c.out);
  }
}

// A window is moved onto the free area from each edge it crosses; where it is
// larger than the area its top-left corner comes first.
TEST(WindowOnScreen, KeepsTheTitleBarAndMenusOnTheFreeArea) {
  struct Case {
    const char* name;
    QPoint corner;
    QSize outer;
    QRect free;
    QPoint at;
  };
  const QRect screen(0, 0, 1366, 768);
  const QRect belowPanel(0, 30, 1366, 738);
  const Case cases[] = {
      {"inside", {100, 50}, {335, 500}, screen, {100, 50}},
      {"above", {100, -71}, {335, 500}, screen, {100, 0}},
      {"left", {-40, 50}, {335, 500}, screen, {0, 50}},
      {"right and below", {1200, 600}, {335, 500}, screen, {1031, 268}},
      {"under a top panel", {100, 10}, {335, 500}, belowPanel, {100, 30}},
      {"taller than the screen", {300, -81}, {668, 950}, screen, {300, 0}},
      {"larger than the screen", {-50, -50}, {1500, 1000}, belowPanel, {0, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeptOnScreen(c.corner, c.outer, c.free), c.at) << c.name;
  }
}

// Back from maximised or full screen, a window's client area goes where it
// stood, moved in only as far as its frame, title bar first, must be to stay
// on the free area at the size it comes back at; one never seen goes to the
// middle of the screen. The frame is the last one seen (none while not framed).
TEST(NormalPlace, ComesBackWhereItStoodWithItsFrameOnTheFreeArea) {
  struct Case {
    const char* name;
    std::optional<QPoint> seen;  // where the client area stood
    QMargins frame;              // the frame seen around it then
    QSize size;                  // the size it comes back at
    QRect free;
    QPoint at;
  };
  const QMargins openbox(1, 20, 1, 5);
  const QRect hd(0, 0, 1920, 1080);
  const Case cases[] = {
      {"where it stood", QPoint(793, 315), openbox, {333, 465}, hd, {793, 315}},
      {"at the top edge", QPoint(1, 20), openbox, {333, 465}, hd, {1, 20}},
      {"larger now, moved up", QPoint(793, 315), openbox, {666, 925}, hd, {793, 150}},
      {"larger than the screen", QPoint(793, 315), openbox, {1332, 1845}, hd, {587, 20}},
      {"no frame", QPoint(1500, 600), QMargins(), {666, 925}, hd, {1254, 155}},
      {"no free area known", QPoint(-400, -300), openbox, {333, 465}, QRect(), {-400, -300}},
      {"never seen", std::nullopt, QMargins(), {333, 465}, hd, {793, 307}},
  };
  for (const Case& c : cases) {
    NormalPlace place;
    if (c.seen) place.Seen(*c.seen, c.frame);
    EXPECT_EQ(place.ClientCorner(c.size, c.free, c.free.size()), c.at) << c.name;
  }
  // Seen later without a frame (full screen just left), it keeps the frame it knew.
  NormalPlace place;
  place.Seen({793, 315}, openbox);
  place.Seen({10, 30}, QMargins());
  EXPECT_EQ(place.ClientCorner({333, 465}, hd, hd.size()), QPoint(10, 30));
  place.Seen({0, 0}, QMargins());
  EXPECT_EQ(place.ClientCorner({333, 465}, hd, hd.size()), QPoint(1, 20));
}

TEST(ZoomGeometry, CoveringFindsEveryRinkPixelAZoomedAreaTouches) {
  EXPECT_EQ(Covering(QRect(0, 0, 2, 2), 2), QRect(0, 0, 1, 1));
  EXPECT_EQ(Covering(QRect(1, 1, 2, 2), 2), QRect(0, 0, 2, 2));
  EXPECT_EQ(Covering(QRect(5, 7, 1, 1), 3), QRect(1, 2, 1, 1));
  EXPECT_EQ(Covering(QRect(-1, 0, 1, 3), 2), QRect(-1, 0, 1, 2));
  EXPECT_EQ(Covering(QRect(3, 4, 5, 6), 1), QRect(3, 4, 5, 6));
  // A pointer anywhere in a pixel's square is on that pixel.
  EXPECT_EQ(PointerPixel(QPointF(201, 299), 2), QPointF(100, 149));
  EXPECT_EQ(PointerPixel(QPointF(200, 298), 2), QPointF(100, 149));
  EXPECT_EQ(PointerPixel(QPointF(302, 5), 3), QPointF(100, 1));
  EXPECT_EQ(PointerPixel(QPointF(100.5, 7), 1), QPointF(100.5, 7));
}

// --- the main window at a zoom -----------------------------------------------

// The labels of the window with their place and font at 1x.
struct LabelPlace {
  std::string_view name;
  QRect at;
  double points;
};

const LabelPlace Labels[] = {
    {NameOf(MatchLabel::PauseNotice), {4, 112, 237, 41}, 24},
    {NameOf(MatchLabel::IdlePrompt), {0, 120, 241, 37}, 18},
    {NameOf(MatchLabel::CountdownDigit), {52, 150, 117, 89}, 60},
    {NameOf(MatchLabel::OpponentScore), {284, 12, 37, 41}, 24},
    {"timeLeftCaption", {284, 182, 41, 29}, 8.25},
    {NameOf(MatchLabel::TimeLeft), {280, 208, 45, 21}, 13.5},
    {NameOf(MatchLabel::PlayerScore), {284, 376, 37, 41}, 24},
    {NameOf(MatchLabel::LevelName), {112, 0, 97, 17}, 9.75},
    {NameOf(MatchLabel::ResumeHint), {2, 2, 125, 13}, 8.25},
    {"pauseHint", {206, 0, 117, 13}, 8.25},
};

class ZoomedWindowTest : public ::testing::TestWithParam<int> {
 protected:
  ZoomedWindowTest()
      : window_(shell_.Open([](ShellOptions& options) { options.scale = GetParam(); })) {}
  ~ZoomedWindowTest() override { window_.Match().ResetMatch(); }

  int Zoom() const { return GetParam(); }
  QWindow* Handle() { return window_.Window().windowHandle(); }
  const RinkModel& Model() { return window_.GameState().Model(); }

  ShellHarness shell_;
  GameShell& window_;
};

TEST_P(ZoomedWindowTest, TheWholeWindowIsNTimesItsSize) {
  const int n = Zoom();
  EXPECT_EQ(window_.Zoom(), n);
  QWidget* client = GameArea(window_.Window());
  EXPECT_EQ(client->size(), QSize(333 * n, 446 * n));
  EXPECT_EQ(window_.Window().NormalSize(), window_.Window().size());
  EXPECT_EQ(window_.Window().size(),
            QSize(333 * n, 446 * n + window_.Window().menuBar()->height()));
  EXPECT_EQ(window_.Panel().geometry(), QRect(0, 0, 333 * n, 447 * n));
  EXPECT_EQ(window_.Rink().geometry(), QRect(40 * n, 16 * n, 240 * n, 400 * n));
  for (const LabelPlace& place : Labels) {
    SCOPED_TRACE(place.name);
    const QLabel& label = LabelNamed(window_, place.name);
    EXPECT_EQ(label.geometry(), Zoomed(place.at, n));
    EXPECT_DOUBLE_EQ(label.font().pointSizeF(), place.points * n);
  }
  // The game's own pixels are the same at every zoom.
  EXPECT_EQ(window_.Window().SurfaceOrigin(Surface::VisibleRink), QPoint(40, 16));
  EXPECT_EQ(window_.Window().SurfaceOrigin(Surface::SidePanel), QPoint(0, 0));
}

TEST_P(ZoomedWindowTest, TheRinkIsDrawnWithEachPixelAnNByNSquare) {
  const int n = Zoom();
  // Something on the rink beside the empty sheet: the mallets and the puck.
  window_.Match().Apply(StartCommand{});
  const QImage& rink = window_.Renderer().VisibleRink();
  const QImage shown = window_.Rink().grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(240 * n, 400 * n));
  const QImage want = rink.convertToFormat(QImage::Format_RGB32)
                          .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != want.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
}

TEST_P(ZoomedWindowTest, APointerAnywhereInAPixelsSquareIsOnThatPixelAsAt1x) {
  const int n = Zoom();
  struct Move {
    bool overRink;
    QPoint pixel;   // in that surface's own pixels
    QPoint within;  // where in the pixel's square
    float targetX, targetY;
  };
  const Move moves[] = {
      {true, {100, 300}, {0, 0}, 100, 300},
      {true, {100, 300}, {n - 1, n - 1}, 100, 300},
      {true, {37, 260}, {n / 2, 0}, 37, 260},
      {true, {100, 100}, {0, 0}, 100, 225.5f},
      {false, {10, 300}, {n - 1, 0}, 15, 284},
      {false, {150, 430}, {0, n - 1}, 110, 385},
      {false, {302, 218}, {n - 1, n - 1}, 225, 225.5f},  // over the remaining time
  };
  for (bool rinkTakesInput : {false, true}) {
    if (rinkTakesInput) window_.Match().Apply(StartCommand{});
    for (const Move& m : moves) {
      SCOPED_TRACE(::testing::Message() << (m.overRink ? "rink " : "panel ") << m.pixel.x() << ","
                                        << m.pixel.y() << (rinkTakesInput ? " enabled" : ""));
      QWidget& surface = m.overRink ? static_cast<QWidget&>(window_.Rink())
                                    : static_cast<QWidget&>(window_.Panel());
      QTest::mouseMove(Handle(), surface.mapTo(&window_.Window(), m.pixel * n + m.within));
      EXPECT_FLOAT_EQ(Model().target.X, m.targetX);
      EXPECT_FLOAT_EQ(Model().target.Y, m.targetY);
    }
  }
}

TEST_P(ZoomedWindowTest, AnOverlayMessageRepaintsTheRinkSquaresBeneathIt) {
  const int n = Zoom();
  // The idle message hidden by a start: the rink beneath it shows again.
  window_.Match().Apply(StartCommand{});
  const QLabel& idle = LabelNamed(window_, MatchLabel::IdlePrompt);
  ASSERT_FALSE(idle.isVisible());
  const QImage shown = window_.Rink().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage want = window_.Renderer()
                          .VisibleRink()
                          .convertToFormat(QImage::Format_RGB32)
                          .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  EXPECT_TRUE(testing::SameInside(shown, want, Zoomed(QRect(0, 120, 240, 37), n)));
}

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomedWindowTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "x";
                         });

// --- the View menu and its keys ------------------------------------------------

class ZoomKeysTest : public ::testing::Test {
 protected:
  ZoomKeysTest() : window_(shell_.Open()) {
    window_.Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&window_.Window());
  }
  // The shell's window, which a test may have opened anew.
  ~ZoomKeysTest() override { shell_.Window().Match().ResetMatch(); }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(&window_.Window(), key, modifiers);
  }
  QString SettingsText() {
    QFile file(shell_.Folder() + QStringLiteral("/SKORVANE.INI"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }
  std::vector<bool> Checked() {
    std::vector<bool> checked;
    for (const char* name : {"zoomAction1", "zoomAction2", "zoomAction3"})
      checked.push_back(ActionNamed(window_, name).isChecked());
    return checked;
  }

  ShellHarness shell_;
  GameShell& window_;
};

// The time left's digits never touch the right edge of their black box.
TEST_F(ZoomKeysTest, TheTimeLeftKeepsBlackToTheRightOfItsDigitsAtEveryZoom) {
  for (int zoom = 1; zoom <= 3; ++zoom) {
    window_.Window().SetZoom(zoom);
    QLabel& time = window_.Window().Label(MatchLabel::TimeLeft);
    time.setText(QStringLiteral("3:00"));
    const QImage shot = time.grab().toImage();
    int rightmost = -1;
    for (int x = 0; x < shot.width(); ++x) {
      for (int y = 0; y < shot.height(); ++y) {
        if (qGreen(shot.pixel(x, y)) > 96) rightmost = std::max(rightmost, x);
      }
    }
    SCOPED_TRACE(zoom);
    EXPECT_GE(rightmost, 0) << "no digits drawn";
    EXPECT_LE(rightmost, shot.width() - 1 - zoom) << "the digits touch the box's right edge";
  }
  window_.Window().SetZoom(1);
}

TEST_F(ZoomKeysTest, TheViewMenuComesAfterTheGamesMenusWithItsKeys) {
  const QList<QAction*> bar = window_.Window().menuBar()->actions();
  ASSERT_EQ(bar.size(), 4);
  QMenu* view = bar.back()->menu();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->objectName(), QStringLiteral("viewMenu"));
  EXPECT_EQ(QKeySequence::mnemonic(view->title()), QKeySequence(Qt::ALT | Qt::Key_V));
  const QList<QAction*> items = view->actions();
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items[0]->objectName(), QStringLiteral("zoomInAction"));
  EXPECT_EQ(items[0]->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                                        QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
  EXPECT_EQ(items[1]->objectName(), QStringLiteral("zoomOutAction"));
  EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->objectName(), QStringLiteral("zoomAction1"));
  EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
  for (int i = 3; i < 6; ++i) {
    EXPECT_TRUE(items[i]->isCheckable());
    EXPECT_EQ(items[i]->actionGroup(), items[3]->actionGroup());
  }
  EXPECT_TRUE(items[3]->actionGroup()->isExclusive());
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(items[1]->isEnabled());  // nothing smaller than 1x
  // Full screen (F11), then the two switches, on to begin with.
  EXPECT_EQ(items[6]->objectName(), QStringLiteral("fullScreenAction"));
  EXPECT_EQ(items[6]->shortcut(), QKeySequence(Qt::Key_F11));
  EXPECT_TRUE(items[6]->isCheckable());
  EXPECT_FALSE(items[6]->isChecked());
  EXPECT_TRUE(items[7]->isSeparator());
  EXPECT_EQ(items[8]->objectName(), QStringLiteral("pauseWhenInactiveAction"));
  EXPECT_EQ(items[9]->objectName(), QStringLiteral("soundAction"));
  EXPECT_EQ(items[9]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  for (int i = 8; i < 10; ++i) {
    EXPECT_TRUE(items[i]->isCheckable());
    EXPECT_TRUE(items[i]->isChecked());
  }
}

TEST_F(ZoomKeysTest, CtrlPlusMinusAndZeroChangeTheZoomLiveDuringAMatch) {
  window_.Match().Apply(StartCommand{});
  ASSERT_TRUE(window_.CountdownTimer().IsEnabled());
  const QSize normal = window_.Window().size();

  Key(Qt::Key_Plus);
  EXPECT_EQ(window_.Zoom(), 2);
  EXPECT_EQ(GameArea(window_.Window())->size(), QSize(666, 892));
  EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
  Key(Qt::Key_Equal);  // the same key without Shift
  EXPECT_EQ(window_.Zoom(), 3);
  EXPECT_FALSE(ActionNamed(window_, "zoomInAction").isEnabled());
  Key(Qt::Key_Plus);
  EXPECT_EQ(window_.Zoom(), 3);
  Key(Qt::Key_Minus);
  EXPECT_EQ(window_.Zoom(), 2);
  Key(Qt::Key_0);
  EXPECT_EQ(window_.Zoom(), 1);
  EXPECT_EQ(window_.Window().size(), normal);
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));

  // The match went on through all of it.
  EXPECT_EQ(window_.Match().State().PlayState, PlayStatus::Running);
  EXPECT_TRUE(window_.CountdownTimer().IsEnabled());
  EXPECT_TRUE(LabelNamed(window_, MatchLabel::CountdownDigit).isVisible());
}

TEST_F(ZoomKeysTest, ASizeItemShowsThatSize) {
  ActionNamed(window_, "zoomAction3").trigger();
  EXPECT_EQ(window_.Zoom(), 3);
  EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
  ActionNamed(window_, "zoomAction2").trigger();
  EXPECT_EQ(window_.Zoom(), 2);
  EXPECT_EQ(window_.Rink().size(), QSize(480, 800));
}

// The sizes that fit a screen's free area, the window's frame included, with
// the window's own sizes: on 1366 x 768 only 1x, on 1920 x 1080 up to 2x.
TEST_F(ZoomKeysTest, TheLargestZoomThatFitsEachScreenCountsTheFrame) {
  struct Case {
    const char* name;
    QSize free;
    QMargins frame;
    int largest;
  };
  const QMargins none, framed(1, 28, 1, 1);
  const Case cases[] = {
      {"1024 x 768", {1024, 768}, none, 1},
      {"1366 x 768 under a panel", {1366, 728}, framed, 1},
      {"1920 x 1080 under a panel", {1920, 1040}, framed, 2},
      {"1920 x 1080", {1920, 1080}, none, 2},
      {"1920 x 1200", {1920, 1200}, framed, 2},
      {"2560 x 1600", {2560, 1600}, framed, 3},
      {"3840 x 2160 under a panel", {3840, 2120}, framed, 4},
      {"5120 x 2880", {5120, 2880}, framed, 6},
      {"7680 x 4320", {7680, 4320}, framed, 9},
      {"a screen narrower than 1x", {300, 400}, none, 1},
  };
  MainWindow& main = window_.Window();
  for (const Case& c : cases) {
    const int largest = LargestZoomThatFits(c.free, [&](int zoom) {
      return main.SizeAt(zoom) +
             QSize(c.frame.left() + c.frame.right(), c.frame.top() + c.frame.bottom());
    });
    EXPECT_EQ(largest, c.largest) << c.name;
  }
  // The sizes a window really takes.
  for (int zoom = 1; zoom <= 3; ++zoom) {
    main.SetZoom(zoom);
    EXPECT_EQ(main.SizeAt(zoom), main.size()) << zoom;
  }
  main.SetZoom(1);
}

// This screen (2560 x 1600) takes every size: all of them offered.
TEST_F(ZoomKeysTest, EverySizeThatFitsIsOffered) {
  ASSERT_EQ(window_.Window().LargestZoomThatFits(), 3);
  for (const char* name : {"zoomAction1", "zoomAction2", "zoomAction3", "zoomInAction"})
    EXPECT_TRUE(ActionNamed(window_, name).isEnabled()) << name;
}

// On a 4K screen the View menu lists 4x too, after 3x, and the keys and the
// settings file reach it; on a smaller screen the sizes past 3x leave the
// menu again once no longer shown.
TEST_F(ZoomKeysTest, ALargerScreenOffersEveryLargerZoomThatFitsIt) {
  const auto free = std::make_shared<QRect>(0, 0, 3840, 2120);
  const auto onFree = [free](ShellOptions& options) {
    options.freeArea = [free] { return *free; };
  };
  GameShell& large = shell_.Open(onFree);
  MainWindow& main = large.Window();
  ASSERT_EQ(main.LargestZoomThatFits(), 4);
  auto* view = main.findChild<QMenu*>(QStringLiteral("viewMenu"));
  ASSERT_NE(view, nullptr);
  emit view->aboutToShow();
  auto* four = main.findChild<QAction*>(QStringLiteral("zoomAction4"));
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("zoomAction5")), nullptr);
  EXPECT_TRUE(four->isVisible());
  EXPECT_TRUE(four->isEnabled());
  EXPECT_TRUE(four->isCheckable());
  EXPECT_EQ(four->actionGroup(), ActionNamed(large, "zoomAction1").actionGroup());
  EXPECT_EQ(QKeySequence::mnemonic(four->text()), QKeySequence(Qt::ALT | Qt::Key_4));
  const QList<QAction*> items = view->actions();
  const qsizetype at = items.indexOf(four);
  ASSERT_GT(at, 0);
  EXPECT_EQ(items[at - 1]->objectName(), QStringLiteral("zoomAction3"));
  EXPECT_EQ(items[at + 1]->objectName(), QStringLiteral("fullScreenAction"));

  for (int i = 0; i < 4; ++i) QTest::keyClick(&main, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(large.Zoom(), 4);
  EXPECT_TRUE(four->isChecked());
  EXPECT_FALSE(ActionNamed(large, "zoomInAction").isEnabled());
  EXPECT_EQ(large.Rink().size(), QSize(960, 1600));
  EXPECT_EQ(main.size(), main.SizeAt(4));
  EXPECT_TRUE(SettingsText().contains(QStringLiteral("ZOOM=4"))) << SettingsText().toStdString();
  four->setChecked(false);
  ActionNamed(large, "zoomAction3").trigger();
  EXPECT_EQ(large.Zoom(), 3);
  four->trigger();
  EXPECT_EQ(large.Zoom(), 4);

  // The next run on this screen opens at 4x; on a smaller one it opens at
  // the largest that fits and lists nothing past 3x.
  EXPECT_EQ(shell_.Open(onFree).Zoom(), 4);
  *free = QRect(0, 0, 1920, 1040);
  GameShell& small = shell_.Open(onFree);
  EXPECT_EQ(small.Zoom(), 2);
  emit small.Window().findChild<QMenu*>(QStringLiteral("viewMenu"))->aboutToShow();
  EXPECT_EQ(small.Window().findChild<QAction*>(QStringLiteral("zoomAction4")), nullptr);
  EXPECT_FALSE(ActionNamed(small, "zoomAction3").isEnabled());
  EXPECT_TRUE(SettingsText().contains(QStringLiteral("ZOOM=4")));

  // Moved from the larger screen to the smaller, 4x stays listed while shown,
  // then goes.
  *free = QRect(0, 0, 3840, 2120);
  GameShell& moved = shell_.Open(onFree);
  ASSERT_EQ(moved.Zoom(), 4);
  *free = QRect(0, 0, 1920, 1040);
  auto* movedView = moved.Window().findChild<QMenu*>(QStringLiteral("viewMenu"));
  emit movedView->aboutToShow();
  QAction& movedFour = ActionNamed(moved, "zoomAction4");
  EXPECT_TRUE(movedFour.isVisible());
  EXPECT_TRUE(movedFour.isChecked());
  EXPECT_FALSE(movedFour.isEnabled());
  QTest::keyClick(&moved.Window(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(moved.Zoom(), 2);
  emit movedView->aboutToShow();
  EXPECT_FALSE(movedFour.isVisible());
}

// --scale larger than the screen takes opens at the largest zoom that fits
// and says so on standard error, on one line; one that fits is shown as
// asked, silently. The settings file keeps the zoom last chosen either way.
TEST_F(ZoomKeysTest, AScaleLargerThanTheScreenOpensAtTheLargestThatFitsAndSaysSo) {
  struct Case {
    QSize free;
    int scale;
    int shown;
    std::string said;  // the line on standard error; none when empty
  };
  const Case cases[] = {
      {{1366, 768}, 3, 1, "skorvane: --scale 3 does not fit this screen (1366x768); showing 1x\n"},
      {{1920, 1080},
       3,
       2,
       "skorvane: --scale 3 does not fit this screen (1920x1080); showing 2x\n"},
      {{1920, 1080},
       16,
       2,
       "skorvane: --scale 16 does not fit this screen (1920x1080); showing 2x\n"},
      {{1920, 1080}, 2, 2, ""},
      {{3840, 2160}, 4, 4, ""},
      {{3840, 2160},
       5,
       4,
       "skorvane: --scale 5 does not fit this screen (3840x2160); showing 4x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " on " + std::to_string(c.free.width()));
    ::testing::internal::CaptureStderr();
    GameShell& shell = shell_.Open([&c](ShellOptions& options) {
      options.scale = c.scale;
      const QRect free(QPoint(0, 0), c.free);
      options.freeArea = [free] { return free; };
    });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shell.Zoom(), c.shown);
    EXPECT_EQ(shell.Window().size(), shell.Window().SizeAt(c.shown));
    if (c.said.empty()) {
      EXPECT_EQ(said.find("--scale"), std::string::npos) << said;
    } else {
      const std::size_t line = said.find(c.said);
      EXPECT_NE(line, std::string::npos) << said;
      EXPECT_EQ(said.find("--scale", line + c.said.size()), std::string::npos) << said;
    }
  }
  EXPECT_FALSE(SettingsText().contains(QStringLiteral("ZOOM")));
}

// Zoomed in and out again, the window stands where it stood at each size;
// moved by the player meanwhile, it takes its new size around its middle.
TEST_F(ZoomKeysTest, AZoomsRoundTripReturnsTheWindowToWhereItStood) {
  MainWindow& main = window_.Window();
  main.move(200, 100);
  ASSERT_TRUE(testing::ProcessUntil([&] { return main.pos() == QPoint(200, 100); }));
  Key(Qt::Key_Plus);
  const QPoint atTwo = main.pos();
  Key(Qt::Key_Plus);
  ASSERT_EQ(window_.Zoom(), 3);
  Key(Qt::Key_Minus);
  EXPECT_EQ(main.pos(), atTwo);
  Key(Qt::Key_Minus);
  ASSERT_EQ(window_.Zoom(), 1);
  EXPECT_EQ(main.pos(), QPoint(200, 100));

  Key(Qt::Key_Plus);
  main.move(700, 300);
  ASSERT_TRUE(testing::ProcessUntil([&] { return main.pos() == QPoint(700, 300); }));
  const QPoint middle = main.frameGeometry().center();
  Key(Qt::Key_Minus);
  EXPECT_LE((main.frameGeometry().center() - middle).manhattanLength(), 2)
      << main.frameGeometry().center().x() << "," << main.frameGeometry().center().y();
}

// Dragged by an edge to another size, the window goes back to its one size
// where it stood: a drag of its top or left edge, which moved its corner,
// moves it back, at every zoom.
TEST_F(ZoomKeysTest, ADraggedSizeGoesBackWithoutMovingTheWindow) {
  MainWindow& main = window_.Window();
  struct Drag {
    const char* edge;
    QMargins by;  // how far each edge went out
  };
  const Drag drags[] = {
      {"top-left corner", QMargins(40, 40, 0, 0)},
      {"right and bottom", QMargins(0, 0, 60, 30)},
      {"left", QMargins(25, 0, 0, 0)},
  };
  for (int zoom = 1; zoom <= 2; ++zoom) {
    if (zoom == 2) Key(Qt::Key_Plus);
    ASSERT_EQ(main.Zoom(), zoom);
    main.move(150, 90);
    ASSERT_TRUE(testing::ProcessUntil([&] { return main.pos() == QPoint(150, 90); }));
    const QRect stood = main.geometry();
    for (const Drag& drag : drags) {
      SCOPED_TRACE(std::string(drag.edge) + " at " + std::to_string(zoom) + "x");
      main.setGeometry(stood.marginsAdded(drag.by));
      EXPECT_TRUE(testing::ProcessUntil([&] { return main.geometry() == stood; }))
          << main.geometry().x() << "," << main.geometry().y() << " " << main.geometry().width()
          << " x " << main.geometry().height();
    }
  }
}

// F11 shows the game on the whole screen at the largest zoom that fits it, in
// the middle; again, and the window is back at its kept zoom and size.
TEST_F(ZoomKeysTest, FullScreenShowsTheLargestZoomThatFitsAndBack) {
  MainWindow& main = window_.Window();
  const QSize normal = main.size();
  QAction& full = ActionNamed(window_, "fullScreenAction");
  full.trigger();
  ASSERT_TRUE(testing::ProcessUntil([&] { return main.isFullScreen() && main.Zoom() == 3; }))
      << main.Zoom();
  EXPECT_TRUE(full.isChecked());
  EXPECT_EQ(main.KeptZoom(), 1);
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
  QWidget* area = GameArea(main);
  const QRect shown(area->mapTo(&main, QPoint(0, 0)), area->size());
  EXPECT_EQ(shown.size(), QSize(999, 1338));
  EXPECT_LE(std::abs(shown.center().x() - main.width() / 2), 1);

  full.trigger();
  ASSERT_TRUE(testing::ProcessUntil([&] { return !main.isFullScreen() && main.size() == normal; }));
  EXPECT_FALSE(full.isChecked());
  EXPECT_EQ(main.Zoom(), 1);
}

TEST_F(ZoomKeysTest, TheZoomIsKeptInItsOwnSectionBesideTheRecords) {
  window_.RecordsBook().SetText(3, "7-1  2:00 Mika");
  window_.RecordsBook().Save();
  Key(Qt::Key_Plus);
  const QString text = SettingsText();
  EXPECT_TRUE(text.contains(QStringLiteral("[VIEW]"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("ZOOM=2"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("LEVEL3=7-1  2:00 Mika"))) << text.toStdString();

  // A record set later keeps the zoom, and the next run opens at it.
  window_.RecordsBook().SetText(4, "7-0  2:30 Ko");
  window_.RecordsBook().Save();
  EXPECT_TRUE(SettingsText().contains(QStringLiteral("ZOOM=2")));
  GameShell& again = shell_.Open();
  EXPECT_EQ(again.Zoom(), 2);
  EXPECT_EQ(again.RecordsBook().Text(3), "7-1  2:00 Mika");
  EXPECT_EQ(again.RecordsBook().Text(4), "7-0  2:30 Ko");
}

TEST_F(ZoomKeysTest, AChosenScaleIsForThisRunAndADamagedValueIsOne) {
  const auto write = [this](const char* text) {
    QFile file(shell_.Folder() + QStringLiteral("/SKORVANE.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  };
  write("[VIEW]\nZOOM=3\n");
  EXPECT_EQ(shell_.Open().Zoom(), 3);
  // --scale for one run: the file keeps what the player chose with the keys.
  EXPECT_EQ(shell_.Open([](ShellOptions& options) { options.scale = 2; }).Zoom(), 2);
  EXPECT_EQ(SettingsText(), QStringLiteral("[VIEW]\nZOOM=3\n"));
  // Larger than this screen takes: the largest that fits, the file unchanged.
  write("[VIEW]\nZOOM=9\n");
  EXPECT_EQ(shell_.Open().Zoom(), 3);
  EXPECT_EQ(SettingsText(), QStringLiteral("[VIEW]\nZOOM=9\n"));
  for (const char* damaged : {"[VIEW]\nZOOM=17\n", "[VIEW]\nZOOM=0\n", "[VIEW]\nZOOM=-2\n",
                              "[VIEW]\nZOOM=\n", "[VIEW]\nZOOM=2x\n"}) {
    SCOPED_TRACE(damaged);
    write(damaged);
    EXPECT_EQ(shell_.Open().Zoom(), 1);
    EXPECT_EQ(SettingsText(), QString::fromLatin1(damaged));  // left as it was until changed
  }
}

// --- the dialogs at a zoom -----------------------------------------------------

class ZoomedDialogsTest : public ::testing::TestWithParam<int> {
 protected:
  ZoomedDialogsTest()
      : window_(shell_.Open([](ShellOptions& options) { options.scale = GetParam(); })) {}
  int Zoom() const { return GetParam(); }

  ShellHarness shell_;
  GameShell& window_;
};

TEST_P(ZoomedDialogsTest, TheRecordsAndNameEntryWindowsGrowWithTheirFonts) {
  const int n = Zoom();
  Records records;
  RecordsWindow list(records, window_.Window(), n);
  EXPECT_EQ(list.size(), QSize(307 * n, 202 * n));
  EXPECT_EQ(list.List().geometry(), QRect(0, 38 * n, 309 * n, 164 * n));
  EXPECT_DOUBLE_EQ(list.List().font().pointSizeF(), 18.0 * n);
  EXPECT_EQ(list.CloseButton().geometry(), QRect(246 * n, 0, 61 * n, 35 * n));
  EXPECT_DOUBLE_EQ(list.CloseButton().font().pointSizeF(), 18.0 * n);

  NameEntryWindow entry(window_.Window(), {}, n);
  EXPECT_EQ(entry.size(), QSize(309 * n, 88 * n));
  EXPECT_EQ(entry.NameField().geometry(), QRect(4 * n, 38 * n, 303 * n, 47 * n));
  EXPECT_DOUBLE_EQ(entry.NameField().font().pointSizeF(), 24.0 * n);
  EXPECT_TRUE(entry.NameField().font().bold());
}

TEST_P(ZoomedDialogsTest, TheAboutWindowShowsItsEmblemInNByNSquares) {
  const int n = Zoom();
  int frames = 0;
  AboutWindow about(frames, &window_.Window(), n);
  EXPECT_EQ(about.size(), QSize(248 * n, 40 * n));
  EXPECT_EQ(about.OkButton().geometry(), QRect(194 * n, 0, 53 * n, 39 * n));
  EXPECT_DOUBLE_EQ(about.VersionLabel().font().pointSizeF(), 8.25 * n);
  // The OK button keeps the system's face, at the window's zoom.
  EXPECT_DOUBLE_EQ(about.OkButton().font().pointSizeF(),
                   QApplication::font(&about.OkButton()).pointSizeF() * n);
  auto* emblem = about.findChild<QLabel*>(QStringLiteral("emblem"));
  ASSERT_NE(emblem, nullptr);
  EXPECT_EQ(emblem->geometry(), QRect(0, 0, 40 * n, 40 * n));
  const QImage shown = emblem->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown,
            about.Emblem().scaled(40 * n, 40 * n, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  // An animation frame is drawn zoomed too.
  about.OnEmblemClicked();
  testing::FireTimeout(about.AnimationTimer());
  EXPECT_EQ(emblem->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
            about.Emblem().scaled(40 * n, 40 * n, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

TEST_P(ZoomedDialogsTest, TheSplashShowsItsPictureInNByNSquares) {
  const int n = Zoom();
  SplashWindow splash([] {}, n);
  EXPECT_EQ(splash.size(), QSize(235 * n, 140 * n));
  const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage picture = QImage(QStringLiteral(":/assets/splash.png"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32)
                       .scaled(235 * n, 140 * n, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

TEST_P(ZoomedDialogsTest, AMessageBoxTakesTheZoomedFont) {
  const int n = Zoom();
  ModalScript script;
  double points = 0;
  script.Then([&points](QWidget& box) {
    points = box.font().pointSizeF();
    ModalScript::ClickOk(box);
  });
  window_.Match().Apply(TimeLeftClick{});
  // The level message: any box the game shows.
  window_.Match().Apply(LevelCommand{2});
  EXPECT_TRUE(script.Done());
  EXPECT_DOUBLE_EQ(points, QApplication::font("QMessageBox").pointSizeF() * n);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomedDialogsTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "x";
                         });

}  // namespace
}  // namespace skorvane::ui

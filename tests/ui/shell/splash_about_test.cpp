// The splash at start-up and the About window with its blinking owl, and
// where the game's windows open on the screen.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <vector>

#include "skorvane_version.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/about_window.h"
#include "ui/splash_window.h"
#include "ui/sprite_sheet.h"
#include "ui/window_placement.h"

namespace skorvane::ui {
namespace {

using testing::FireTimeout;
using testing::SameInside;

QSize ScreenSize() { return QGuiApplication::primaryScreen()->size(); }

TEST(SplashTest, StaysForFiveTicksAndClosesAtTheSixthShowingTheMainWindowOnce) {
  int closed = 0;
  SplashWindow splash([&] { ++closed; });
  splash.show();
  EXPECT_EQ(splash.objectName(), QStringLiteral("splash"));
  EXPECT_EQ(splash.size(), QSize(235, 140));
  EXPECT_EQ(splash.pos(), CenterFormPosition(ScreenSize(), QSize(235, 140)));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(splash.CloseTimer().isActive());
  EXPECT_EQ(splash.CloseTimer().interval(), 1000);

  for (int tick = 1; tick <= 5; ++tick) {
    FireTimeout(splash.CloseTimer());
    EXPECT_EQ(splash.Ticks(), tick);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(closed, 0);
  }
  FireTimeout(splash.CloseTimer());
  EXPECT_FALSE(splash.isVisible());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(splash.CloseTimer().isActive());
  FireTimeout(splash.CloseTimer());  // a late tick closes nothing twice
  EXPECT_EQ(closed, 1);
}

TEST(SplashTest, AClickClosesItAtOnceBeforeAnyTick) {
  int closed = 0;
  SplashWindow splash([&] { ++closed; });
  splash.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
  QTest::mouseClick(splash.windowHandle(), Qt::LeftButton, {}, QPoint(100, 70));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(splash.isVisible());
  EXPECT_FALSE(splash.CloseTimer().isActive());
  QTest::mouseClick(&splash, Qt::LeftButton);
  EXPECT_EQ(closed, 1);
}

// Any key closes it as a click does: a letter, Esc, Space, a function key.
TEST(SplashTest, AnyKeyClosesItAtOnceAsAClickDoes) {
  for (const Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F5}) {
    SCOPED_TRACE(key);
    int closed = 0;
    SplashWindow splash([&] { ++closed; });
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    FireTimeout(splash.CloseTimer());
    QTest::keyClick(&splash, key);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.CloseTimer().isActive());
    QTest::keyClick(&splash, key);  // a second key closes nothing twice
    EXPECT_EQ(closed, 1);
  }
}

TEST(SplashTest, ShowsTheSplashPicture) {
  SplashWindow splash([] {});
  InitUiResources();
  const QImage picture =
      QImage(QString::fromLatin1(SplashPath)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(235, 140));
  const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Inside the one-pixel border the window shows the picture as it is.
  EXPECT_TRUE(SameInside(shown, picture, QRect(1, 1, 233, 138)));
}

// The picture carries the window's one thin border along its edge pixels, so
// the window draws no frame of its own over it: it shows the picture whole.
TEST(SplashTest, AddsNoFrameOfItsOwnOverThePicture) {
  SplashWindow splash([] {});
  const QImage picture =
      QImage(QString::fromLatin1(SplashPath)).convertToFormat(QImage::Format_RGB32);
  const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), picture.size());
  EXPECT_TRUE(SameInside(shown, picture, picture.rect()));
}

// The About window's owl: which strip frame the emblem's top-left 32 x 32
// shows, or -1 for none.
class AboutTest : public ::testing::Test {
 protected:
  AboutTest() {
    InitUiResources();
    strip_ = QImage(QString::fromLatin1(OwlStripPath)).convertToFormat(QImage::Format_RGB32);
    emblem_ = QImage(QString::fromLatin1(EmblemPath)).convertToFormat(QImage::Format_RGB32);
  }

  int FrameShown(const AboutWindow& about) const {
    const QImage corner = about.Emblem().copy(0, 0, 32, 32);
    for (int k = 0; k < 5; ++k) {
      if (corner == strip_.copy(32 * k, 0, 32, 32)) return k;
    }
    return -1;
  }

  // Ticks until the timer stops (at most 30); the frame of each tick.
  std::vector<int> RunAnimation(AboutWindow& about) {
    std::vector<int> frames;
    about.OnEmblemClicked();
    while (about.AnimationTimer().isActive() && frames.size() < 30) {
      FireTimeout(about.AnimationTimer());
      frames.push_back(FrameShown(about));
    }
    return frames;
  }

  QImage strip_;
  QImage emblem_;
  QWidget owner_;
};

TEST_F(AboutTest, HasItsCaptionSizeColoursAndVersion) {
  int counter = 0;
  AboutWindow about(counter, &owner_);
  EXPECT_EQ(about.objectName(), QStringLiteral("aboutWindow"));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("バージョン情報"));
  EXPECT_EQ(about.size(), QSize(248, 40));
  EXPECT_EQ(about.minimumSize(), about.maximumSize());
  EXPECT_EQ(about.palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  // Placed by its outer size, frame and all.
  EXPECT_GT(about.frameGeometry().height(), 40);
  EXPECT_EQ(about.frameGeometry().topLeft(),
            AboutPosition(ScreenSize(), about.frameGeometry().size()));

  EXPECT_EQ(about.VersionLabel().text(),
            QStringLiteral(" Ver.") + QString::fromUtf8(VersionText.data(), VersionText.size()));
  EXPECT_EQ(about.VersionLabel().geometry(), QRect(135, 13, 62, 23));
  EXPECT_EQ(QFontInfo(about.VersionLabel().font()).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(about.VersionLabel().palette().color(QPalette::WindowText), QColor(255, 255, 0));
  auto* title = about.findChild<QLabel*>(QStringLiteral("productName"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Skorvane!"));
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 128, 0));
  EXPECT_EQ(about.OkButton().text(), QStringLiteral("OK"));
  EXPECT_EQ(about.OkButton().geometry(), QRect(194, 0, 53, 39));
  EXPECT_EQ(about.AnimationTimer().interval(), 50);
  EXPECT_FALSE(about.AnimationTimer().isActive());
  EXPECT_EQ(about.Emblem(), emblem_);
}

// Where a label's text leaves ink, in the window's pixels: the label drawn
// alone on black, its non-black pixels. Empty when it leaves none.
QRect InkOf(QLabel& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink.translated(label.geometry().topLeft());
}

// The same text drawn by a label of the same width, font and alignment with
// room to spare below: the size of its whole ink.
QSize WholeInkOf(const QLabel& label, QWidget& parent) {
  QLabel roomy(label.text(), &parent);
  roomy.setFont(label.font());
  roomy.setAlignment(label.alignment());
  roomy.setWordWrap(label.wordWrap());
  roomy.setPalette(label.palette());
  roomy.setGeometry(0, 0, label.width(), label.height() + 100);
  return InkOf(roomy).size();
}

// Each text line of the About window is drawn whole, inside its own box and
// the window, and clear of the other lines, the emblem and the OK button.
TEST_F(AboutTest, EachTextLineIsWholeInsideItsBoxAndClearOfTheOthers) {
  int counter = 0;
  AboutWindow about(counter, &owner_);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  const QRect client(0, 0, 248, 40);
  struct Line {
    const char* name;
    QRect ink;
  };
  std::vector<Line> lines;
  for (const char* name : {"productLine", "productName", "version", "attribution"}) {
    auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr) << name;
    const QRect ink = InkOf(*label);
    ASSERT_FALSE(ink.isEmpty()) << name;
    EXPECT_TRUE(client.contains(ink)) << name << " ink reaches out of the window";
    EXPECT_EQ(ink.size(), WholeInkOf(*label, about)) << name << " is cut";
    lines.push_back({name, ink});
  }
  const QRect emblem(0, 0, 40, 40);
  const QRect ok = about.OkButton().geometry();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FALSE(lines[i].ink.intersects(emblem)) << lines[i].name << " over the emblem";
    EXPECT_FALSE(lines[i].ink.intersects(ok)) << lines[i].name << " over the OK button";
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      EXPECT_FALSE(lines[i].ink.intersects(lines[j].ink))
          << lines[i].name << " runs into " << lines[j].name;
    }
  }
}

// The owl's frames close its eyes with lids: the open frame shows the eyes'
// whites, the shut one none of them.
TEST_F(AboutTest, TheShutFrameShowsLidsWithoutEyeWhites) {
  auto count = [&](int frame, auto test) {
    int n = 0;
    for (int y = 6; y < 20; ++y) {
      for (int x = 5; x < 27; ++x) {
        const QRgb c = strip_.pixel(32 * frame + x, y);
        if (test(qRed(c), qGreen(c), qBlue(c))) ++n;
      }
    }
    return n;
  };
  auto white = [](int r, int g, int b) { return r > 235 && g > 230 && b > 210; };
  EXPECT_GT(count(0, white), 10);
  EXPECT_EQ(count(4, white), 0);
}

TEST_F(AboutTest, FirstRunBlinksTwiceThenStopsOnFrameZeroAndTheNextOpeningGoesOnFromFrameOne) {
  int counter = 0;
  {
    AboutWindow about(counter, &owner_);
    EXPECT_EQ(RunAnimation(about),
              (std::vector<int>{0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(counter, 1);
    // The emblem's right and bottom margins stay as they were.
    EXPECT_TRUE(SameInside(about.Emblem(), emblem_, QRect(32, 0, 8, 40)));
    EXPECT_TRUE(SameInside(about.Emblem(), emblem_, QRect(0, 32, 40, 8)));
  }
  AboutWindow reopened(counter, &owner_);
  EXPECT_EQ(reopened.Emblem(), emblem_);  // each opening starts from the emblem picture
  EXPECT_EQ(RunAnimation(reopened),
            (std::vector<int>{1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0}));
  EXPECT_EQ(counter, 1);
}

TEST_F(AboutTest, AClickOnTheEmblemWhileItRunsChangesNothing) {
  int counter = 0;
  AboutWindow about(counter, &owner_);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  QWidget* emblem = about.findChild<QWidget*>(QStringLiteral("emblem"));
  ASSERT_NE(emblem, nullptr);
  QTest::mouseClick(emblem, Qt::LeftButton);
  ASSERT_TRUE(about.AnimationTimer().isActive());
  std::vector<int> frames;
  for (int i = 0; i < 3; ++i) {
    FireTimeout(about.AnimationTimer());
    frames.push_back(FrameShown(about));
  }
  QTest::mouseClick(emblem, Qt::LeftButton);
  EXPECT_TRUE(about.AnimationTimer().isActive());
  EXPECT_EQ(counter, 3);
  FireTimeout(about.AnimationTimer());
  frames.push_back(FrameShown(about));
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AboutTest, ClosedMidwayTheNextOpeningContinuesFromTheCounter) {
  int counter = 0;
  {
    AboutWindow about(counter, &owner_);
    about.OnEmblemClicked();
    for (int i = 0; i < 7; ++i) FireTimeout(about.AnimationTimer());
  }
  AboutWindow reopened(counter, &owner_);
  EXPECT_FALSE(reopened.AnimationTimer().isActive());
  std::vector<int> frames = RunAnimation(reopened);
  EXPECT_EQ(frames, (std::vector<int>{2, 1, 0, 0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0}));
}

TEST(AboutThroughTheMainWindowTest, TheAboutCommandKeepsTheOwlsCounterAcrossOpenings) {
  testing::ShellHarness shell;
  GameShell& window = shell.Open();
  int openings = 0;
  auto blinkTwice = [&](QWidget& modal) {
    auto& about = dynamic_cast<AboutWindow&>(modal);
    ++openings;
    about.OnEmblemClicked();
    FireTimeout(about.AnimationTimer());
    FireTimeout(about.AnimationTimer());
    about.OkButton().click();
  };
  // Four ticks in the first two openings: the third goes on from the fifth frame.
  int frame = -2;
  auto oneTick = [&](QWidget& modal) {
    auto& about = dynamic_cast<AboutWindow&>(modal);
    about.OnEmblemClicked();
    FireTimeout(about.AnimationTimer());
    InitUiResources();
    const QImage strip =
        QImage(QString::fromLatin1(OwlStripPath)).convertToFormat(QImage::Format_RGB32);
    frame = about.Emblem().copy(0, 0, 32, 32) == strip.copy(32 * 4, 0, 32, 32) ? 4 : -1;
    about.OkButton().click();
  };
  testing::ModalScript script;
  script.Then(blinkTwice).Then(blinkTwice).Then(oneTick);
  for (int i = 0; i < 3; ++i) ActionNamed(window, "aboutAction").trigger();
  EXPECT_EQ(openings, 2);
  EXPECT_EQ(script.Seen(), (std::vector<QString>{"aboutWindow", "aboutWindow", "aboutWindow"}));
  EXPECT_EQ(frame, 4);
}

struct PlacementCase {
  QSize screen, window;
  QPoint centred, about;
};

TEST(WindowPlacementTest, CentredAndAboutPositionsHalveTheFreeLengthTowardZero) {
  const PlacementCase cases[] = {
      {{1024, 768}, {250, 70}, {387, 349}, {387, 139}},  // About: 698 * 0.4 = 279.2 -> 279 -> 139
      {{800, 600},
       {1001, 100},
       {-100, 250},
       {-100, 100}},                                   // wider than the screen: -201 / 2 = -100
      {{800, 600}, {339, 501}, {230, 49}, {230, 20}},  // 99 * 0.4 = 39.6 -> 40 -> 20
      {{640, 480}, {640, 480}, {0, 0}, {0, 0}},
      {{800, 600}, {100, 801}, {350, -100}, {350, -40}},  // -201 * 0.4 = -80.4 -> -80 -> -40
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.window.width() * 10000 + c.window.height());
    EXPECT_EQ(CenterFormPosition(c.screen, c.window), c.centred);
    EXPECT_EQ(AboutPosition(c.screen, c.window), c.about);
  }
}

// Every Wayland plugin leaves the windows where the compositor puts them (it
// ignores a move); X11 and the offscreen platform the tests run on take the
// game's places.
TEST(WindowPlacementTest, OnlyUnderWaylandAreTheWindowsLeftUnplaced) {
  const struct {
    const char16_t* platform;
    bool places;
  } cases[] = {{u"xcb", true},
               {u"offscreen", true},
               {u"eglfs", true},
               {u"wayland", false},
               {u"wayland-egl", false},
               {u"wayland-brcm", false},
               {u"wayland-xcomposite-egl", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PlatformPlacesWindows(QStringView(c.platform)), c.places)
        << QString::fromUtf16(c.platform).toStdString();
  }
  EXPECT_TRUE(PlacesWindows()) << QGuiApplication::platformName().toStdString();
}

}  // namespace
}  // namespace skorvane::ui

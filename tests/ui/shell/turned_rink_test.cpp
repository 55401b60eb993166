// The guest's screen of a match between two players: the rink turned half a
// turn, pixel for pixel at every zoom, each player's own mallet in the red
// ring, and the pointer read by the rules on that turned rink, so that the
// guest's mallet stands under the guest's pointer.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "match/friend_input.h"
#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "replay/memory_record_book.h"
#include "sim/clock_random.h"
#include "tests/ui/sheet_test_support.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/rink_renderer.h"
#include "ui/rink_surfaces_view.h"
#include "ui/screen_rink.h"

namespace skorvane::ui {
namespace {

using testing::Sheet;

constexpr int MalletSquare = 30;

// The scene both screens draw: the reset places, then a move of each mallet
// and of the puck, so that the retained image and the visible rink differ and
// nothing in it is symmetric under the half turn.
RinkModel SceneStart() {
  RinkModel model;
  model.mallets[PlayerMallet] = Mallet{70, 330, 70, 330, 0, 0, 0};
  model.mallets[OpponentMallet] = Mallet{170, 60, 170, 60, 0, 0, 0};
  model.puck = Puck{90, 150, 0, 0};
  return model;
}

void DrawScene(RinkDrawing& drawing) {
  drawing.ResetRinkImage(SceneStart());
  drawing.DrawMallet(PlayerMallet, 95.25f, 312.5f, 70, 330);
  drawing.DrawMallet(OpponentMallet, 151.0f, 83.75f, 170, 60);
  drawing.DrawPuck(61.5f, 231.0f);
}

struct Screen {
  int zoom;
  int density;  // device pixels per widget pixel
};

std::string Describe(const Screen& s) {
  return std::to_string(s.zoom) + "x at density " + std::to_string(s.density);
}

void PrintTo(const Screen& s, std::ostream* out) { *out << Describe(s); }

void ShowAt(RinkView& view, int zoom) {
  view.SetZoom(zoom);
  view.resize(240 * zoom, 400 * zoom);
}

// What the view paints over `region` (all of it when empty), onto `screen` in
// the same place.
void PaintOnto(QImage& screen, RinkView& view, const QRegion& region = QRegion()) {
  view.render(&screen, region.boundingRect().topLeft(), region);
}

QImage Shown(RinkView& view, const Screen& s) {
  ShowAt(view, s.zoom);
  const int scale = s.zoom * s.density;
  QImage screen(240 * scale, 400 * scale, QImage::Format_RGB32);
  screen.setDevicePixelRatio(s.density);
  screen.fill(Qt::black);
  PaintOnto(screen, view);
  return screen;
}

// The first pixel where two pictures of one size differ, skipping `except`.
std::optional<QPoint> FirstDifference(const QImage& a, const QImage& b,
                                      const QRegion& except = QRegion()) {
  if (a.size() != b.size()) return QPoint(-1, -1);
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y) && !except.contains(QPoint(x, y))) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

std::string Where(const std::optional<QPoint>& p) {
  if (!p) return "nowhere";
  std::ostringstream out;
  out << p->x() << "," << p->y();
  return out.str();
}

// A renderer with the scene drawn and a view of it.
struct Side {
  Side(bool swapped, bool turned)
      : renderer(Sheet()), view(renderer.VisibleRink(), handlers, nullptr) {
    renderer.SetMalletArtSwapped(swapped);
    view.SetTurned(turned);
    DrawScene(renderer);
  }
  RinkRenderer renderer;
  PointerHandlers handlers;
  RinkView view;
};

class TurnedPicture : public ::testing::TestWithParam<Screen> {};

TEST_P(TurnedPicture, IsTheHostsPictureTurnedWithEachMalletInTheOthersRing) {
  const Screen s = GetParam();
  SCOPED_TRACE(Describe(s));
  Side host(false, false);
  Side guest(true, true);
  Side hostInGuestArt(true, false);
  EXPECT_FALSE(host.view.Turned());
  EXPECT_TRUE(guest.view.Turned());
  const QImage hostPicture = Shown(host.view, s);
  const QImage guestPicture = Shown(guest.view, s);
  const QImage turnedInGuestArt = Shown(hostInGuestArt.view, s).mirrored(true, true);

  // Pixel for pixel, the host's scene in the guest's art, turned.
  EXPECT_EQ(FirstDifference(guestPicture, turnedInGuestArt), std::nullopt)
      << Where(FirstDifference(guestPicture, turnedInGuestArt));

  // Outside the mallets' squares the host's own picture turned; inside them
  // each mallet in the other's ring, turned.
  const int scale = s.zoom * s.density;
  QRegion squares;
  for (const int i : {PlayerMallet, OpponentMallet}) {
    const DrawnMalletSquare drawn = guest.renderer.DrawnMallet(i);
    ASSERT_TRUE(drawn.drawn);
    // The rink's pixel (x, y) shows at (239 - x, 399 - y) at 1x.
    const QRect turned(240 - drawn.x - MalletSquare, 400 - drawn.y - MalletSquare, MalletSquare,
                       MalletSquare);
    squares += QRect(turned.topLeft() * scale, turned.size() * scale);
    const sheet::SheetRect& art =
        i == PlayerMallet ? sheet::OpponentMalletSprite : sheet::PlayerMalletSprite;
    for (int b = 0; b < MalletSquare; ++b) {
      for (int a = 0; a < MalletSquare; ++a) {
        if (!sheet::InsideDisc(a, b, MalletSquare, 15)) continue;
        const QPoint at((239 - drawn.x - a) * scale, (399 - drawn.y - b) * scale);
        const QRgb want = testing::Pixel(Sheet(), art.x + a, art.y + b);
        for (int d = 0; d < scale * scale; ++d) {
          ASSERT_EQ(testing::Opaque(guestPicture.pixel(at.x() + d % scale, at.y() + d / scale)),
                    want)
              << "mallet " << i << " at " << a << "," << b;
        }
      }
    }
  }
  const QImage turnedHost = hostPicture.mirrored(true, true);
  EXPECT_EQ(FirstDifference(guestPicture, turnedHost, squares), std::nullopt)
      << Where(FirstDifference(guestPicture, turnedHost, squares));
  EXPECT_NE(FirstDifference(guestPicture, turnedHost), std::nullopt) << "the art is not swapped";
}

INSTANTIATE_TEST_SUITE_P(Zooms, TurnedPicture,
                         ::testing::Values(Screen{1, 1}, Screen{2, 1}, Screen{3, 1}, Screen{1, 2},
                                           Screen{3, 2}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return "Zoom" + std::to_string(info.param.zoom) + "Density" +
                                  std::to_string(info.param.density);
                         });

// The regions the view is asked to paint while shown.
class PaintWatch final : public QObject {
 public:
  QRegion painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(watched, event);
  }
};

// A change drawn on a turned screen asks for the turned squares, and painting
// only those brings the screen up to date. The change lies in the rink's
// lower left, so that the squares it covers unturned lie far from the ones it
// shows in.
TEST(TurnedRink, AChangeRepaintsTheSquaresShowingItTurned) {
  for (const int zoom : {1, 2, 3}) {
    SCOPED_TRACE(zoom);
    Side guest(true, true);
    ScreenRink screen(guest.renderer);
    screen.Attach(guest.view);
    ShowAt(guest.view, zoom);
    guest.renderer.Changed().Clear();  // the scene, drawn before the view was shown
    PaintWatch watch;
    guest.view.installEventFilter(&watch);
    guest.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&guest.view));
    ASSERT_TRUE(testing::ProcessUntil([&] { return !watch.painted.isEmpty(); }));  // the first
    guest.view.removeEventFilter(&watch);
    QImage before = Shown(guest.view, Screen{zoom, 1});

    watch.painted = QRegion();
    guest.view.installEventFilter(&watch);
    screen.DrawMallet(PlayerMallet, 40.5f, 350.0f, 95.25f, 312.5f);
    screen.DrawPuck(30.0f, 260.0f);
    ASSERT_TRUE(testing::ProcessUntil([&] { return !watch.painted.isEmpty(); }));
    guest.view.removeEventFilter(&watch);

    // Where the change stands turned: the mallet's squares and the puck's,
    // rink x 20..109, y 221..364, are widget 130..219 across and 35..178
    // down at 1x.
    const QRect turnedChange(130 * zoom, 35 * zoom, 90 * zoom, 144 * zoom);
    EXPECT_TRUE(turnedChange.contains(watch.painted.boundingRect()))
        << Where(watch.painted.boundingRect().topLeft());
    PaintOnto(before, guest.view, watch.painted);
    const QImage after = Shown(guest.view, Screen{zoom, 1});
    EXPECT_EQ(FirstDifference(before, after), std::nullopt)
        << Where(FirstDifference(before, after));
    guest.view.hide();
  }
}

// A label over the turned rink is taken away: the rink beneath it, as the
// retained image has it, shows again under the label's whole area, turned.
TEST(TurnedRink, TheRinkUnderALabelIsTheTurnedAreaBeneathIt) {
  struct Case {
    int zoom;
    QRect label;  // in the view's zoomed pixels, not on the zoom's grid
  };
  // Each covers where the guest's mallet 0 stands turned (widget 130..159
  // across, 72..101 down at 1x), in play's place, not the reset's.
  const Case cases[] = {
      {1, QRect(125, 70, 50, 41)}, {2, QRect(251, 141, 77, 69)}, {3, QRect(383, 211, 115, 103)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    Side guest(true, true);
    ShowAt(guest.view, c.zoom);
    QLabel label(&guest.view);
    label.setGeometry(c.label);
    label.hide();
    const QImage played = guest.renderer.VisibleRink().copy();
    const QRect under = guest.view.RinkAreaUnder(label.geometry());
    guest.renderer.RepaintFromRetained(under);
    const QImage picture = Shown(guest.view, Screen{c.zoom, 1});
    const QImage& retained = guest.renderer.RetainedImage();
    bool differed = false;
    for (int y = c.label.top(); y <= c.label.bottom(); ++y) {
      for (int x = c.label.left(); x <= c.label.right(); ++x) {
        const QPoint rink(239 - x / c.zoom, 399 - y / c.zoom);
        ASSERT_EQ(picture.pixel(x, y), retained.pixel(rink)) << x << "," << y;
        differed |= retained.pixel(rink) != played.pixel(rink);
      }
    }
    EXPECT_TRUE(differed) << "the area is the same turned or not";
    // The unturned view names the unturned area.
    guest.view.SetTurned(false);
    EXPECT_EQ(guest.view.RinkAreaUnder(label.geometry()), HalfTurn(under, QSize(240, 400)));
  }
}

// The guest's pointer, sent as a single-player window sends it, moves mallet 1
// to the turned place, and the guest's screen then shows the red ring under
// the pointer.
class GuestMatch {
 public:
  GuestMatch()
      : renderer(Sheet()),
        records(Records{}),
        game(kit.Ports({.random = random, .records = records, .drawing = &renderer})),
        match(game.Match()) {
    kit.simulationTimer.SetHandler([this] { match.Apply(SimulationTick{}); });
    kit.countdownTimer.SetHandler([this] { match.Apply(CountdownTick{}); });
    kit.clockTimer.SetHandler([this] { match.Apply(ClockTick{}); });
    renderer.SetMalletArtSwapped(true);
    match.SetUpAtLevelZero();
    match.BeginTwoPlayer();
    match.Apply(StartCommand{});
  }

  RinkRenderer renderer;
  headless::HeadlessKit kit;
  ClockRandom random{1};
  replay::MemoryRecordBook records;
  Game game;
  MatchController& match;
};

TEST(TurnedRink, TheGuestsMalletStandsUnderTheGuestsPointer) {
  struct Point {
    int x, y;  // on the guest's rink, in its unzoomed pixels
  };
  // The middle of the guest's half, its four corners and a place between.
  const Point points[] = {{120, 300}, {15, 226}, {225, 226}, {15, 385}, {225, 385}, {61, 347}};
  for (const int zoom : {1, 2, 3}) {
    for (const Point& p : points) {
      SCOPED_TRACE(std::to_string(zoom) + "x at " + std::to_string(p.x) + "," +
                   std::to_string(p.y));
      GuestMatch guest;
      PointerHandlers handlers;
      RinkView view(guest.renderer.VisibleRink(), handlers, nullptr);
      view.SetTurned(true);
      ShowAt(view, zoom);
      // The window's own path: a pointer at the widget point of the pixel.
      handlers.moved = [&guest](Surface over, float x, float y) {
        guest.match.Apply(FriendPointerMove{PointerMove{.over = over, .x = x, .y = y}});
      };
      view.PointerMovedAt(QPointF(p.x * zoom + zoom - 1, p.y * zoom + zoom - 1));
      const PlayerTarget want{static_cast<float>(240 - p.x), static_cast<float>(400 - p.y)};
      ASSERT_EQ(guest.match.FriendTarget(), want);

      // The countdown: the simulation runs, the puck waits on its spot.
      const Mallet& mallet = guest.game.Model().mallets[OpponentMallet];
      for (int tick = 0; tick < 120 && (mallet.X != want.X || mallet.Y != want.Y); ++tick)
        guest.kit.scheduler.Advance(SimulationIntervalMs);
      ASSERT_EQ(mallet.X, want.X);
      ASSERT_EQ(mallet.Y, want.Y);
      guest.kit.scheduler.Advance(SimulationIntervalMs);  // drawn at rest there

      const QImage picture = Shown(view, Screen{zoom, 1});
      // The red ring's square, its centre pixel (14, 14) on the pointer's.
      for (int b = 0; b < MalletSquare; ++b) {
        for (int a = 0; a < MalletSquare; ++a) {
          if (!sheet::InsideDisc(a, b, MalletSquare, 15)) continue;
          // Turned: the ring's pixel (a, b) shows at (x + 14 - a, y + 14 - b).
          const QPoint at((p.x + 14 - a) * zoom, (p.y + 14 - b) * zoom);
          const QRgb want = testing::Pixel(Sheet(), sheet::PlayerMalletSprite.x + a,
                                           sheet::PlayerMalletSprite.y + b);
          ASSERT_EQ(testing::Opaque(picture.pixel(at + QPoint(zoom - 1, zoom - 1))), want)
              << a << "," << b;
          ASSERT_EQ(testing::Opaque(picture.pixel(at)), want) << a << "," << b;
        }
      }
    }
  }
}

}  // namespace
}  // namespace skorvane::ui

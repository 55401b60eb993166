// The seven drawing operations: what lands on the visible rink, the back
// buffer and the retained image, pixel for pixel, against the sprite sheet.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/rink_model.h"
#include "tests/ui/sheet_test_support.h"
#include "ui/rink_renderer.h"

namespace skorvane::ui {
namespace {

using namespace testing;
using sheet::SheetRect;

constexpr QRgb White = 0xFFFFFFFFu;

// Which object's art a pixel is expected to show.
struct Drawn {
  int x, y;  // corner of the square
  SheetRect sprite;
  int radius;
};

Drawn PuckAt(int x, int y) { return {x, y, sheet::PuckSprite, 10}; }
Drawn MalletAt(int index, int x, int y) {
  return {x, y, index == 0 ? sheet::PlayerMalletSprite : sheet::OpponentMalletSprite, 15};
}

bool Covers(const Drawn& d, int x, int y) {
  const int i = x - d.x, j = y - d.y;
  return i >= 0 && j >= 0 && i < d.sprite.w && j < d.sprite.h &&
         sheet::InsideDisc(i, j, d.sprite.w, d.radius);
}

QRgb SpritePixel(const Drawn& d, int x, int y) {
  return Pixel(Sheet(), d.sprite.x + x - d.x, d.sprite.y + y - d.y);
}

// Expects `image` (its top-left 240 x 400) to show the empty rink with the
// given objects on it, later ones on top.
void ExpectScene(const QImage& image, std::initializer_list<Drawn> objects) {
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 240; ++x) {
      QRgb expected = Pixel(Sheet(), x, y);
      for (const Drawn& d : objects) {
        if (Covers(d, x, y)) expected = SpritePixel(d, x, y);
      }
      ASSERT_EQ(Pixel(image, x, y), expected) << "at " << x << "," << y;
    }
  }
}

bool SameRink(const QImage& a, const QImage& b) {
  return a.copy(0, 0, 240, 400) == b.copy(0, 0, 240, 400);
}

RinkModel MatchStart() {
  RinkModel model;
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  return model;
}

class RinkRendererTest : public ::testing::Test {
 protected:
  RinkRendererTest() : renderer_(Sheet()) {}
  // A renderer showing the reset scene, as after the main window loads.
  void Reset() { renderer_.ResetRinkImage(MatchStart()); }
  RinkRenderer renderer_;
};

TEST_F(RinkRendererTest, StartsWhiteWithTheSheetAsGiven) {
  EXPECT_EQ(renderer_.VisibleRink().size(), QSize(240, 400));
  EXPECT_EQ(renderer_.BackBuffer().size(), QSize(250, 453));
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 120, 200), White);
  EXPECT_EQ(Pixel(renderer_.RetainedImage(), 0, 0), White);
  EXPECT_EQ(renderer_.DrawnPuck().x, 0.0f);
  EXPECT_EQ(renderer_.DrawnPuck().y, 0.0f);
}

TEST_F(RinkRendererTest, ResetRinkImageLeavesTheResetSceneInTheRetainedImageAndOnScreen) {
  const RinkModel model = MatchStart();
  renderer_.ResetRinkImage(model);
  const auto& m0 = model.mallets[0];
  const auto& m1 = model.mallets[1];
  const auto corner = [](float v, int r) {
    return static_cast<int>(std::nearbyint(v - static_cast<float>(r)));
  };
  const std::initializer_list<Drawn> scene = {
      MalletAt(0, corner(m0.SubX, 15), corner(m0.SubY, 15)),
      MalletAt(1, corner(m1.SubX, 15), corner(m1.SubY, 15)),
      PuckAt(corner(model.puck.X, 10), corner(model.puck.Y, 10))};
  ExpectScene(renderer_.RetainedImage(), scene);
  ExpectScene(renderer_.VisibleRink(), scene);
  ExpectScene(renderer_.BackBuffer(), scene);
  // Only the back buffer's top-left 240 x 400 is built; the rest stays white.
  EXPECT_EQ(Pixel(renderer_.BackBuffer(), 245, 100), White);
  EXPECT_EQ(Pixel(renderer_.BackBuffer(), 100, 420), White);
  EXPECT_EQ(renderer_.DrawnPuck().x, model.puck.X);
  EXPECT_EQ(renderer_.DrawnPuck().y, model.puck.Y);
}

TEST_F(RinkRendererTest, PlacementRoundsHalvesToTheEvenColumn) {
  struct Case {
    float x;
    int column;
  };
  const Case cases[] = {{120.5f, 110}, {121.5f, 112}, {120.49f, 110}, {120.51f, 111},
                        {10.5f, 0},    {9.5f, 0},     {11.5f, 2},     {100.0f, 90}};
  for (const Case& c : cases) {
    RinkRenderer r(Sheet());
    r.ResetRinkImage(MatchStart());
    r.DrawPuck(c.x, 300.5f);  // y: 290.5 rounds to the even 290
    SCOPED_TRACE(c.x);
    ExpectScene(r.VisibleRink(),
                {MalletAt(0, 105, 345), MalletAt(1, 105, 25), PuckAt(c.column, 290)});
  }
}

TEST_F(RinkRendererTest, DrawPuckAtTheDrawnPlaceDrawsNothingEvenOverDamage) {
  Reset();
  renderer_.DrawPuck(60, 300);
  renderer_.RepaintFromRetained(QRect(0, 0, 240, 400));  // the puck is gone from the screen
  renderer_.Changed().Clear();
  renderer_.DrawPuck(60, 300);
  EXPECT_TRUE(SameRink(renderer_.VisibleRink(), renderer_.RetainedImage()));
  EXPECT_TRUE(renderer_.Changed().Empty());
  // The smallest move draws again.
  renderer_.DrawPuck(std::nextafter(60.0f, 61.0f), 300);
  EXPECT_FALSE(SameRink(renderer_.VisibleRink(), renderer_.RetainedImage()));
}

TEST_F(RinkRendererTest, DrawPuckRestoresItsLastSquareAndDrawsAtTheNewPlace) {
  renderer_.DrawPuck(50, 60);
  renderer_.DrawPuck(150, 260);
  EXPECT_EQ(renderer_.DrawnPuck().x, 150.0f);
  for (int y = 50; y < 70; ++y) {
    for (int x = 40; x < 60; ++x)
      ASSERT_EQ(Pixel(renderer_.VisibleRink(), x, y), Pixel(Sheet(), x, y));
  }
  for (int y = 250; y < 270; ++y) {
    for (int x = 140; x < 160; ++x) {
      const Drawn puck = PuckAt(140, 250);
      const QRgb expected = Covers(puck, x, y) ? SpritePixel(puck, x, y) : White;
      ASSERT_EQ(Pixel(renderer_.VisibleRink(), x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(RinkRendererTest, RestorePastTheBottomEdgeBringsNoSpriteRowsOntoTheRink) {
  Reset();
  renderer_.DrawPuck(120, 396);  // in the goal: rows 386..405, clipped at 399
  renderer_.DrawPuck(120, 200);
  renderer_.DrawMallet(0, 100, 398, 120, 360);  // drawn on rows 383..412, clipped at 399
  renderer_.DrawMallet(0, 50, 300, 100, 398);   // restores rows 383..412
  ExpectScene(renderer_.VisibleRink(),
              {MalletAt(1, 105, 25), PuckAt(110, 190), MalletAt(0, 35, 285)});
}

TEST_F(RinkRendererTest, MalletRestoreSquareThatReachesIntoThePuckLeavesThePuckWhole) {
  Reset();
  renderer_.DrawMallet(1, 120, 100, 120, 40);   // drawn on 105..134 x 85..114
  renderer_.DrawPuck(100, 100);                 // square 90..109, over the mallet
  renderer_.DrawMallet(1, 200, 300, 120, 100);  // restores 105..134 x 85..114
  // The puck's right part, under the restored square, is drawn again.
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 95, 100), SpritePixel(PuckAt(90, 90), 95, 100));
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 107, 100), SpritePixel(PuckAt(90, 90), 107, 100));
  ExpectScene(renderer_.VisibleRink(),
              {MalletAt(0, 105, 345), PuckAt(90, 90), MalletAt(1, 185, 285)});
  // And it stays whole at the next RedrawRink.
  RinkModel model = MatchStart();
  model.puck.X = 100;
  model.puck.Y = 100;
  renderer_.RedrawRink(model);
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 107, 100), SpritePixel(PuckAt(90, 90), 107, 100));
}

TEST_F(RinkRendererTest, AMalletMovedOverThePuckStaysOnTopOfIt) {
  Reset();
  renderer_.DrawPuck(100, 100);                 // square 90..109
  renderer_.DrawMallet(1, 110, 100, 120, 40);   // drawn on 95..124 x 85..114, over the puck
  renderer_.DrawMallet(1, 112, 100, 110, 100);  // its restore reaches into the puck
  ExpectScene(renderer_.VisibleRink(),
              {MalletAt(0, 105, 345), PuckAt(90, 90), MalletAt(1, 97, 85)});
}

// A mallet's picture is taken away from where it was last drawn, whatever
// place its caller passes as the previous one: after a full redraw the
// opponent stands at its sub-step place, a tick before its end-of-tick place.
TEST_F(RinkRendererTest, DrawMalletRestoresTheSquareWhereTheMalletWasLastDrawn) {
  struct Case {
    const char* name;
    float drawnX, drawnY;  // where the full redraw drew it (its sub-step place)
    float prevX, prevY;    // the previous place the next tick passes
  };
  const Case cases[] = {{"OpponentAFewPixelsOff", 120, 40, 126, 44},
                        {"OpponentAWholeMalletOff", 60, 50, 100, 50},
                        {"PlayerAtTheOriginAfterAStart", 0, 0, 120, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RinkRenderer r(Sheet());
    RinkModel model = MatchStart();
    const int index = c.drawnY < 200 && c.drawnX != 0 ? 1 : 0;
    model.mallets[index].SubX = c.drawnX;
    model.mallets[index].SubY = c.drawnY;
    model.puck.X = 200;
    model.puck.Y = 300;
    r.RedrawRink(model);
    r.DrawMallet(index, 150, index == 1 ? 100 : 300, c.prevX, c.prevY);
    const Mallet& other = model.mallets[1 - index];
    const auto corner = [](float v) { return static_cast<int>(std::nearbyint(v - 15)); };
    ExpectScene(r.VisibleRink(), {MalletAt(1 - index, corner(other.SubX), corner(other.SubY)),
                                  PuckAt(190, 290), MalletAt(index, 135, index == 1 ? 85 : 285)});
  }
}

TEST_F(RinkRendererTest, DrawMalletSkipsEverythingWhenThePreviousPlaceIsTheOrigin) {
  Reset();
  const QImage before = renderer_.VisibleRink().copy();
  renderer_.DrawMallet(0, 120, 300, 0, 0);
  EXPECT_EQ(renderer_.VisibleRink(), before);
  // Only both coordinates at zero skip it.
  renderer_.DrawMallet(0, 120, 300, 0, 0.5f);
  EXPECT_NE(renderer_.VisibleRink(), before);
}

TEST_F(RinkRendererTest, PlayerMalletAtTheOriginShowsItsLowerRightQuarterInTheCorner) {
  Reset();
  const RinkModel model = MatchStart();
  const auto& m0 = model.mallets[0];
  renderer_.DrawMallet(0, 0, 0, m0.X, m0.Y);
  ExpectScene(renderer_.VisibleRink(),
              {MalletAt(1, 105, 25), PuckAt(110, 190), MalletAt(0, -15, -15)});
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 0, 0),
            Pixel(Sheet(), sheet::PlayerMalletSprite.x + 15, sheet::PlayerMalletSprite.y + 15));
}

TEST_F(RinkRendererTest, DrawMalletDrawsInPlaceEvenWithoutAMove) {
  Reset();
  renderer_.RepaintFromRetained(QRect(0, 0, 240, 400));
  renderer_.DrawMallet(1, 40, 60, 40, 60);
  ExpectScene(renderer_.VisibleRink(),
              {MalletAt(0, 105, 345), MalletAt(1, 105, 25), PuckAt(110, 190), MalletAt(1, 25, 45)});
}

TEST_F(RinkRendererTest, RedrawRinkStacksThePuckOverMallet1OverMallet0AtSubStepPlaces) {
  RinkModel model = MatchStart();
  // The end-of-tick places are elsewhere; the full redraw takes the sub-steps.
  model.mallets[0].X = 30;
  model.mallets[0].Y = 350;
  model.mallets[0].SubX = 100;
  model.mallets[0].SubY = 200;
  model.mallets[1].SubX = 120;
  model.mallets[1].SubY = 200;
  model.puck.X = 110;
  model.puck.Y = 212;
  renderer_.RedrawRink(model);
  ExpectScene(renderer_.VisibleRink(),
              {MalletAt(0, 85, 185), MalletAt(1, 105, 185), PuckAt(100, 202)});
  // The three overlap: each layer shows where it is on top.
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 110, 212), SpritePixel(PuckAt(100, 202), 110, 212));
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 110, 195), SpritePixel(MalletAt(1, 105, 185), 110, 195));
  EXPECT_EQ(Pixel(renderer_.VisibleRink(), 90, 195), SpritePixel(MalletAt(0, 85, 185), 90, 195));
  EXPECT_EQ(renderer_.DrawnPuck().y, 212.0f);
  // The retained image is the reset scene's alone.
  EXPECT_EQ(Pixel(renderer_.RetainedImage(), 110, 212), White);
}

TEST_F(RinkRendererTest, DrawOnTheBackBufferRestoresNothingAndLeavesTheScreenAlone) {
  Reset();
  renderer_.Changed().Clear();
  const QImage screen = renderer_.VisibleRink().copy();
  renderer_.DrawPuckOn(Surface::BackBuffer, 245, 440);
  renderer_.DrawMalletOn(1, 30, 30, Surface::BackBuffer);
  EXPECT_EQ(renderer_.VisibleRink(), screen);
  EXPECT_TRUE(renderer_.Changed().Empty());
  EXPECT_EQ(renderer_.DrawnPuck().x, 245.0f);
  EXPECT_EQ(Pixel(renderer_.BackBuffer(), 245, 440), SpritePixel(PuckAt(235, 430), 245, 440));
  EXPECT_EQ(Pixel(renderer_.BackBuffer(), 30, 30), SpritePixel(MalletAt(1, 15, 15), 30, 30));
  // The rest of the earlier scene is still in the back buffer.
  EXPECT_EQ(Pixel(renderer_.BackBuffer(), 120, 200), Pixel(renderer_.VisibleRink(), 120, 200));
}

TEST_F(RinkRendererTest, DrawPuckOnTheVisibleRinkDoesNotRestore) {
  Reset();
  renderer_.DrawPuckOn(Surface::VisibleRink, 60, 60);
  renderer_.DrawPuckOn(Surface::VisibleRink, 60, 80);
  ExpectScene(renderer_.VisibleRink(), {MalletAt(0, 105, 345), MalletAt(1, 105, 25),
                                        PuckAt(110, 190), PuckAt(50, 50), PuckAt(50, 70)});
}

TEST_F(RinkRendererTest, DrawFaceOffClearsToTheRetainedImageAndDrawsInPlace) {
  Reset();
  RinkModel model = MatchStart();
  // Play has moved things about on screen.
  renderer_.DrawPuck(40, 40);
  renderer_.DrawMallet(0, 200, 250, model.mallets[0].X, model.mallets[0].Y);
  // Face-off: puck back on the spot, the player's mallet where play left it.
  model.mallets[0].X = model.mallets[0].SubX = 200;
  model.mallets[0].Y = model.mallets[0].SubY = 250;
  renderer_.DrawFaceOff(model);
  ExpectScene(renderer_.VisibleRink(), {MalletAt(0, 105, 345), MalletAt(1, 105, 25),
                                        PuckAt(110, 190), MalletAt(0, 185, 235)});
  for (int y = 0; y < 453; y += 7) {
    for (int x = 0; x < 250; x += 3) ASSERT_EQ(Pixel(renderer_.BackBuffer(), x, y), White);
  }
}

TEST_F(RinkRendererTest, DrawFaceOffLeavesAPlayerMalletAtTheOriginUndrawn) {
  Reset();
  RinkModel model = MatchStart();
  model.mallets[0] = Mallet{};
  renderer_.DrawFaceOff(model);
  EXPECT_TRUE(SameRink(renderer_.VisibleRink(), renderer_.RetainedImage()));
}

// The guest's screen of a match between two players: every way a mallet is
// drawn gives mallet i the other's ring, in the same place, and switching back
// draws the usual art again.
TEST_F(RinkRendererTest, SwappedMalletArtGivesEachMalletTheOthersRingWhereverItIsDrawn) {
  EXPECT_FALSE(renderer_.MalletArtSwapped());
  renderer_.SetMalletArtSwapped(true);
  EXPECT_TRUE(renderer_.MalletArtSwapped());
  RinkModel model = MatchStart();
  renderer_.ResetRinkImage(model);
  // MalletAt takes the art's index: mallet 0 wears 1's, mallet 1 wears 0's.
  const std::initializer_list<Drawn> reset = {MalletAt(1, 105, 345), MalletAt(0, 105, 25),
                                              PuckAt(110, 190)};
  ExpectScene(renderer_.RetainedImage(), reset);
  ExpectScene(renderer_.VisibleRink(), reset);
  ExpectScene(renderer_.BackBuffer(), reset);

  renderer_.DrawMallet(0, 60, 300, 120, 360);
  renderer_.DrawMallet(1, 180, 90, 120, 40);
  ExpectScene(renderer_.VisibleRink(),
              {PuckAt(110, 190), MalletAt(1, 45, 285), MalletAt(0, 165, 75)});

  model.mallets[0].X = model.mallets[0].SubX = 200;
  model.mallets[0].Y = model.mallets[0].SubY = 250;
  renderer_.DrawFaceOff(model);
  ExpectScene(renderer_.VisibleRink(), {MalletAt(1, 105, 345), MalletAt(0, 105, 25),
                                        PuckAt(110, 190), MalletAt(1, 185, 235)});

  model.mallets[1].SubX = 40;
  model.mallets[1].SubY = 150;
  renderer_.RedrawRink(model);
  const std::initializer_list<Drawn> redrawn = {MalletAt(1, 185, 235), MalletAt(0, 25, 135),
                                                PuckAt(110, 190)};
  ExpectScene(renderer_.VisibleRink(), redrawn);
  ExpectScene(renderer_.BackBuffer(), redrawn);
  renderer_.DrawMalletOn(0, 120, 320, Surface::BackBuffer);
  EXPECT_EQ(Pixel(renderer_.BackBuffer(), 120, 320), SpritePixel(MalletAt(1, 105, 305), 120, 320));

  renderer_.SetMalletArtSwapped(false);
  renderer_.DrawMallet(0, 200, 300, 200, 250);
  renderer_.DrawMallet(1, 40, 100, 40, 150);
  ExpectScene(renderer_.VisibleRink(),
              {PuckAt(110, 190), MalletAt(0, 185, 285), MalletAt(1, 25, 85)});
}

TEST_F(RinkRendererTest, RepaintFromRetainedRestoresOnlyTheRectangleClippedToTheRink) {
  Reset();
  renderer_.DrawPuck(60, 300);
  renderer_.DrawPuck(61, 300);
  const QImage before = renderer_.VisibleRink().copy();
  renderer_.Changed().Clear();
  renderer_.RepaintFromRetained(QRect(55, 280, 300, 10));  // reaches past the right edge
  for (int y = 270; y < 320; ++y) {
    for (int x = 0; x < 240; ++x) {
      const bool inside = y >= 280 && y < 290 && x >= 55;
      const QImage& from = inside ? renderer_.RetainedImage() : before;
      ASSERT_EQ(Pixel(renderer_.VisibleRink(), x, y), Pixel(from, x, y)) << x << "," << y;
    }
  }
  ASSERT_EQ(renderer_.Changed().Rects().size(), 1u);
  EXPECT_EQ(renderer_.Changed().Rects()[0], QRect(55, 280, 185, 10));
}

TEST_F(RinkRendererTest, ReportsTheChangedRectanglesOfTheVisibleRinkOnly) {
  Reset();
  renderer_.Changed().Clear();
  renderer_.DrawPuck(5, 100);  // restores the spot at 110,190; draws at -5,90, clipped
  const auto rects = renderer_.Changed().Rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], QRect(110, 190, 20, 20));
  EXPECT_EQ(rects[1], QRect(0, 90, 15, 20));
  renderer_.Changed().Clear();
  renderer_.ResetRinkImage(MatchStart());
  ASSERT_EQ(renderer_.Changed().Rects().size(), 1u);
  EXPECT_EQ(renderer_.Changed().Rects()[0], QRect(0, 0, 240, 400));
}

TEST(DirtyRects, MergesIntoOneBoundingRectangleWhenFull) {
  DirtyRects dirty;
  for (std::size_t i = 0; i < DirtyRects::Capacity; ++i) dirty.Add(QRect(int(i), 0, 1, 1));
  EXPECT_EQ(dirty.Rects().size(), DirtyRects::Capacity);
  dirty.Add(QRect(100, 50, 2, 2));
  ASSERT_EQ(dirty.Rects().size(), 1u);
  EXPECT_EQ(dirty.Rects()[0], QRect(QPoint(0, 0), QPoint(101, 51)));
  dirty.Add(QRect());
  EXPECT_EQ(dirty.Rects().size(), 1u);
}

}  // namespace
}  // namespace skorvane::ui

// The committed sprite sheet obeys the pixel rules the masking depends on and
// carries the rink's features where the rules of the game put them.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "tests/ui/sheet_test_support.h"

namespace skorvane::ui {
namespace {

using namespace testing;
using sheet::SheetRect;

// Checks the sheet pixel by pixel against exact colours and coordinates. The silhouette tests run
// over a table that pairs each mask with a sprite and its row widths, first fixing the mask's
// shape and then using the mask to judge the sprite. The rink tests read the 240 by 400 area at
// the sheet's origin, and share small predicates that say where holes and goal bars belong and
// which colours count as dark or red.
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;

// One sprite with the mask that outlines it; both mallets share a mask. The widths need an entry
// for each mask row, because the lookup by row is not bounds-checked.
struct Silhouette {
  const char* name;
  SheetRect mask;
  SheetRect sprite;
  std::span<const int> widths;
};

const Silhouette Silhouettes[] = {
    {"player mallet", sheet::MalletMask, sheet::PlayerMalletSprite, MalletRowWidths},
    {"opponent mallet", sheet::MalletMask, sheet::OpponentMalletSprite, MalletRowWidths},
    {"puck", sheet::PuckMask, sheet::PuckSprite, PuckRowWidths},
};

TEST(SpriteSheet, LoadsFromResourcesAs240By500Rgb32) {
  ASSERT_FALSE(Sheet().isNull());
  EXPECT_EQ(Sheet().size(), QSize(240, 500));
  EXPECT_EQ(Sheet().format(), QImage::Format_RGB32);
}

TEST(SpriteSheet, MasksArePureBlackInsideACentredRunOfTheListedWidthAndPureWhiteOutside) {
  for (const Silhouette& s : Silhouettes) {
    SCOPED_TRACE(s.name);
    const int n = s.mask.w;
    for (int j = 0; j < n; ++j) {
      const int w = s.widths[static_cast<std::size_t>(j)];
      // Centres the run: a width of 10 in a 30-pixel row starts at column 10 and ends at 19. An
      // odd remainder rounds down, which puts the spare pixel on the right.
      const int first = (n - w) / 2;
      for (int i = 0; i < n; ++i) {
        const bool inside = i >= first && i < first + w;
        ASSERT_EQ(Pixel(Sheet(), s.mask.x + i, s.mask.y + j), inside ? Black : White)
            << "column " << i << " row " << j;
      }
    }
  }
}

TEST(SpriteSheet, SpritesArePureBlackOutsideTheirSilhouetteAndPaintedInside) {
  for (const Silhouette& s : Silhouettes) {
    SCOPED_TRACE(s.name);
    int painted = 0, inside = 0;
    for (int j = 0; j < s.sprite.h; ++j) {
      for (int i = 0; i < s.sprite.w; ++i) {
        const QRgb mask = Pixel(Sheet(), s.mask.x + i, s.mask.y + j);
        const QRgb sprite = Pixel(Sheet(), s.sprite.x + i, s.sprite.y + j);
        // The sprite's own size drives the loops, so its mask must be at least as large. Whatever
        // is not pure white counts as inside.
        if (mask == White) {
          ASSERT_EQ(sprite, Black) << "column " << i << " row " << j;
        } else {
          ++inside;
          if (sprite != Black) ++painted;
        }
      }
    }
    EXPECT_EQ(painted, inside) << "every pixel inside the silhouette carries art";
  }
}

// Mean colour of the outer ring band of a mallet sprite.
QColor RingColour(const SheetRect& sprite) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int j = 0; j < 30; ++j) {
    for (int i = 0; i < 30; ++i) {
      // The centre of a 30-pixel square lies between pixels 14 and 15, so columns 0 and 29 are
      // both 14.5 away.
      const double dx = i - 14.5, dy = j - 14.5;
      const double d2 = dx * dx + dy * dy;
      // Compares squared distances, which avoids a root. Along row 14, column 1 gives 182.5 and is
      // kept, while column 0 gives 210.5 and column 4 gives 110.5, both outside the band of 132.25
      // to 196.
      if (d2 < 11.5 * 11.5 || d2 > 14 * 14) continue;
      const QRgb c = Pixel(Sheet(), sprite.x + i, sprite.y + j);
      r += qRed(c);
      g += qGreen(c);
      b += qBlue(c);
      ++n;
    }
  }
  // The band is fixed by geometry and holds pixels whatever the art looks like, so n is never
  // zero.
  return QColor(int(r / n), int(g / n), int(b / n));
}

TEST(SpriteSheet, PlayerMalletHasARedRingAndOpponentMalletABlueOne) {
  const QColor player = RingColour(sheet::PlayerMalletSprite);
  const QColor opponent = RingColour(sheet::OpponentMalletSprite);
  EXPECT_GT(player.red(), 2 * player.blue());
  EXPECT_GT(player.red(), 2 * player.green());
  EXPECT_GT(opponent.blue(), 2 * opponent.red());
  EXPECT_GT(opponent.blue(), opponent.green());
}

// All three channels must be low, so a strong red or blue is not dark.
bool IsDark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }
bool IsRedDominant(QRgb c) { return qRed(c) - qGreen(c) > 60 && qRed(c) - qBlue(c) > 60; }
// Whole holes only: none on the boards at the side edges.
bool IsHoleColumn(int x) { return (x + 1) % 24 <= 1 && x >= 3 && x <= 236; }
// Holes are two rows high, from 7 and 8 to 391 and 392. The lower bound must stay: for rows 0 to 6
// the remainder is negative and would pass the last test.
bool IsHoleRow(int y) { return y >= 7 && y <= 392 && (y - 7) % 24 <= 1; }
bool IsGoalBar(int x, int y) { return x >= 79 && x <= 160 && (y <= 2 || y >= 398); }

TEST(RinkImage, AirHolesAndGoalBarsAreTheOnlyDarkPixels) {
  int holes = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 240; ++x) {
      const bool hole = IsHoleColumn(x) && IsHoleRow(y);
      const bool expectDark = hole || IsGoalBar(x, y);
      // Equality works both ways: a stray dark pixel fails just as a missing hole does.
      ASSERT_EQ(IsDark(Pixel(Sheet(), x, y)), expectDark) << "x " << x << " y " << y;
      if (hole) ++holes;
    }
  }
  // Nine whole holes across, none cut in half at the edges; seventeen down.
  EXPECT_EQ(holes, 9 * 2 * 17 * 2);
}

TEST(RinkImage, GoalMouthBarsArePureBlackOnColumns79To160) {
  for (int y : {0, 1, 2, 398, 399}) {
    for (int x = 79; x <= 160; ++x) ASSERT_EQ(Pixel(Sheet(), x, y), Black) << x << "," << y;
    EXPECT_NE(Pixel(Sheet(), 78, y), Black);
    EXPECT_NE(Pixel(Sheet(), 161, y), Black);
  }
  EXPECT_NE(Pixel(Sheet(), 120, 3), Black);
  EXPECT_NE(Pixel(Sheet(), 120, 397), Black);
}

TEST(RinkImage, BlueCentreLineFillsRows197To202AcrossTheWidth) {
  const QRgb blue = qRgb(2, 124, 252);
  for (int y = 197; y <= 202; ++y) {
    for (int x = 0; x < 240; ++x) {
      // The circle crosses the line in these columns, so they are left out with a small margin.
      // Hole rows 199 and 200 also fall within the line.
      const bool underCircle = (x >= 70 && x <= 76) || (x >= 163 && x <= 169);
      if ((IsHoleColumn(x) && IsHoleRow(y)) || underCircle) continue;
      ASSERT_EQ(Pixel(Sheet(), x, y), blue) << x << "," << y;
    }
  }
  EXPECT_NE(Pixel(Sheet(), 10, 196), blue);
  EXPECT_NE(Pixel(Sheet(), 10, 203), blue);
}

TEST(RinkImage, RedCentreCircleSpansColumns71To168AndRows150To247) {
  // Just outside the blue line, the circle's leftmost and rightmost pixels.
  for (int y : {196, 203}) {
    // Stays at -1 when no red is found, so a missing circle fails the comparisons below.
    int left = -1, right = -1;
    for (int x = 0; x < 240; ++x) {
      if (!IsRedDominant(Pixel(Sheet(), x, y))) continue;
      if (left < 0) left = x;
      right = x;
    }
    EXPECT_EQ(left, 71) << "row " << y;
    EXPECT_EQ(right, 168) << "row " << y;
    // Measures the stroke's thickness inwards from its left edge; a run that does not start at
    // column 71 gives 0 and fails.
    int width = 0;
    while (IsRedDominant(Pixel(Sheet(), 71 + width, y))) ++width;
    EXPECT_GE(width, 3);
    EXPECT_LE(width, 4);
  }
  // These columns flank the holes at 119 and 120, whose dark pixels would hide the circle's bottom
  // at row 247.
  for (int x : {118, 121}) {
    int top = -1, bottom = -1;
    for (int y = 100; y < 300; ++y) {
      if (!IsRedDominant(Pixel(Sheet(), x, y))) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    EXPECT_EQ(top, 150) << "column " << x;
    EXPECT_EQ(bottom, 247) << "column " << x;
  }
}

TEST(RinkImage, SurfaceIsNearWhiteWithOnlyFaintGreyShading) {
  const QRgb surface = qRgb(254, 252, 252);
  int exact = 0, plain = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 240; ++x) {
      const QRgb c = Pixel(Sheet(), x, y);
      if (IsDark(c) || IsRedDominant(c) || (y >= 197 && y <= 202)) continue;
      if (y < 60 || y > 340) continue;  // the goal creases
      // Distance from the pixel's middle to the circle's centre. Columns 71 to 168 and rows 150 to
      // 247 put that centre at (120, 199) and the outer radius at 49.
      const double d = std::hypot(x + 0.5 - 120, y + 0.5 - 199);
      if (d > 44 && d < 50) continue;  // the centre circle's soft edges
      ++plain;
      if (c == surface) ++exact;
      // Faint and grey: close to the surface colour, channels close together.
      ASSERT_GE(qRed(c), 230) << x << "," << y;
      ASSERT_LE(std::abs(qRed(c) - qGreen(c)), 4) << x << "," << y;
    }
  }
  // More than half the pixels must match the surface exactly, yet not all of them, or the shading
  // would be gone.
  EXPECT_GT(exact, plain / 2);
  EXPECT_LT(exact, plain) << "the surface carries some shading";
}

// The grid between the air holes is faint but visible: one-pixel lines six to
// eight levels below the surface, halfway between the holes (columns 12, 36,
// ... and rows 20, 44, ...); boards darken the three columns at each side edge.
TEST(RinkImage, TheGridLinesAreFaintButVisibleAndBoardsLineTheSides) {
  const int surfaceRed = 254;
  for (int y = 80; y < 320; ++y) {
    // Samples the nine vertical lines, columns 12 to 204, skipping pixels where the blue line or
    // circle covers them.
    for (int x = 12; x < 228; x += 24) {
      const QRgb c = Pixel(Sheet(), x, y);
      if (IsDark(c) || IsRedDominant(c) || (y >= 197 && y <= 202)) continue;
      const double d = std::hypot(x + 0.5 - 120, y + 0.5 - 199);
      if (d > 44 && d < 50) continue;
      const int below = surfaceRed - qRed(c);
      // With the surface at 254, red must lie between 246 and 248.
      ASSERT_GE(below, 6) << x << "," << y;
      ASSERT_LE(below, 8) << x << "," << y;
    }
  }
  for (int y : {100, 150, 250, 300}) {
    for (int x : {0, 1, 2, 237, 238, 239}) {
      // Boards must be darker than the faintest-to-strongest grid range, so red is at most 245
      // here.
      ASSERT_LT(qRed(Pixel(Sheet(), x, y)), surfaceRed - 8) << x << "," << y;
    }
    // Column 5 already shows the plain surface colour, so the darkening must end before it.
    EXPECT_EQ(Pixel(Sheet(), 5, y), qRgb(254, 252, 252)) << y;
  }
}

}  // namespace
}  // namespace skorvane::ui

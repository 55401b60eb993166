// The committed icons hold up close: straight edges on whole pixels and a
// small icon in a few flat colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QString>

namespace {

QImage Asset(const QString& name) {
  return QImage(QStringLiteral(SKORVANE_SOURCE_ASSETS "/") + name)
      .convertToFormat(QImage::Format_ARGB32);
}

// Each icon and the size of the square at each corner inside which its
// rounded corner may blend with the transparent surround.
struct IconCase {
  int size;
  int corner;
};

const IconCase IconCases[] = {{16, 1}, {32, 6}, {48, 9}, {256, 48}};

TEST(IconArt, EverySizeIsOpaqueWithSharpEdgesOutsideItsRoundedCorners) {
  for (const IconCase& c : IconCases) {
    SCOPED_TRACE(c.size);
    const QImage icon = Asset(QStringLiteral("icon_%1.png").arg(c.size));
    ASSERT_EQ(icon.size(), QSize(c.size, c.size));
    int blurred = 0;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const bool inCorner =
            (x < c.corner || x >= c.size - c.corner) && (y < c.corner || y >= c.size - c.corner);
        if (!inCorner && qAlpha(icon.pixel(x, y)) != 255) ++blurred;
      }
    }
    EXPECT_EQ(blurred, 0) << "pixels not fully opaque outside the corners";
  }
}

// The centre line lies on whole pixel rows: along a column clear of the
// puck and the mallet, each row is either pure line colour or none of it.
TEST(IconArt, TheCentreLineFillsWholePixelRowsAtEverySize) {
  for (const IconCase& c : IconCases) {
    SCOPED_TRACE(c.size);
    const QImage icon = Asset(QStringLiteral("icon_%1.png").arg(c.size));
    const int x = c.size * 5 / 32;  // just inside the rink's left side, clear of both discs
    const QRgb line = icon.pixel(x, c.size / 2);
    EXPECT_GT(qBlue(line), 200);
    EXPECT_LT(qRed(line), 60);
    int lineRows = 0;
    for (int y = c.size / 2 - c.size / 8; y < c.size / 2 + c.size / 8; ++y) {
      const QRgb p = icon.pixel(x, y);
      const bool isLine = p == line;
      const bool isRink = qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
      EXPECT_TRUE(isLine || isRink) << "row " << y << " blends line and rink";
      lineRows += isLine;
    }
    EXPECT_GE(lineRows, 2);
  }
}

TEST(IconArt, TheSmallestIconIsDrawnInAFewFlatColours) {
  const QImage icon = Asset(QStringLiteral("icon_16.png"));
  QSet<QRgb> colours;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) colours.insert(icon.pixel(x, y));
  }
  EXPECT_LE(colours.size(), 10);
}

}  // namespace

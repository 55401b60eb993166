// The committed icons and splash picture hold up close: straight edges on
// whole pixels, a small icon in a few flat colours, and the splash's shadows
// to the lower right, away from the light.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <vector>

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

const IconCase IconCases[] = {{16, 1}, {22, 4},  {24, 5},   {32, 6},
                              {48, 9}, {64, 12}, {128, 24}, {256, 48}};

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

// The scalable icon is the 256 px one's shapes: its rink and centre line,
// scaled from its 32-unit view box, cover the same whole pixels, and its two
// discs sit where the bitmap's puck and mallet are.
TEST(IconArt, TheScalableIconHasTheBitmapsShapes) {
  QFile file(QStringLiteral(SKORVANE_SOURCE_ASSETS "/icon.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader svg(&file);
  struct Shape {
    QString tag;
    double x, y, w, h;
  };
  std::vector<Shape> shapes;
  QString viewBox;
  while (!svg.atEnd()) {
    if (svg.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = svg.attributes();
    const auto num = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    if (svg.name() == QLatin1String("svg")) viewBox = a.value(QLatin1String("viewBox")).toString();
    if (svg.name() == QLatin1String("rect")) {
      shapes.push_back({QStringLiteral("rect"), num("x"), num("y"), num("width"), num("height")});
    } else if (svg.name() == QLatin1String("circle")) {
      shapes.push_back({QStringLiteral("circle"), num("cx"), num("cy"), num("r"), num("r")});
    }
  }
  ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  EXPECT_EQ(viewBox, QStringLiteral("0 0 32 32"));
  ASSERT_EQ(shapes.size(), 5u);  // tile, rink, centre line, puck, mallet
  const QImage icon = Asset(QStringLiteral("icon_256.png"));
  constexpr double Scale = 256 / 32.0;
  const QRgb rink = qRgb(254, 252, 252);
  const Shape& rinkRect = shapes[1];
  const int left = int(rinkRect.x * Scale), right = int((rinkRect.x + rinkRect.w) * Scale);
  EXPECT_NE(icon.pixel(left - 1, 64), rink);
  EXPECT_EQ(icon.pixel(left, 64), rink);
  EXPECT_EQ(icon.pixel(right - 1, 64), rink);
  EXPECT_NE(icon.pixel(right, 64), rink);
  const Shape& line = shapes[2];
  const QRgb lineColour = icon.pixel(40, int(line.y * Scale));
  EXPECT_NE(lineColour, rink);
  EXPECT_EQ(icon.pixel(40, int((line.y + line.h) * Scale) - 1), lineColour);
  EXPECT_EQ(icon.pixel(40, int(line.y * Scale) - 1), rink);
  EXPECT_EQ(icon.pixel(40, int((line.y + line.h) * Scale)), rink);
  for (int i : {3, 4}) {
    SCOPED_TRACE(i);
    ASSERT_EQ(shapes[i].tag, QStringLiteral("circle"));
    // The disc covers its centre and not the points just beyond its radius
    // to the left and right, where the rink shows.
    const int cx = int(shapes[i].x * Scale), cy = int(shapes[i].y * Scale);
    const int r = int(shapes[i].w * Scale);
    EXPECT_NE(icon.pixel(cx, cy), rink);
    EXPECT_EQ(icon.pixel(cx - r - 2, cy), rink);
    EXPECT_EQ(icon.pixel(cx + r + 2, cy), rink);
    EXPECT_NE(icon.pixel(cx - r + 3, cy), rink);
  }
}

int Brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// Just outside each mallet and the puck, the lower right lies in shadow and
// the upper left does not, although the sky brightens downward.
TEST(SplashArt, ShadowsFallToTheLowerRight) {
  const QImage splash = Asset(QStringLiteral("splash.png"));
  ASSERT_EQ(splash.size(), QSize(235, 140));
  const struct {
    const char* what;
    double cx, cy, r;
  } discs[] = {{"red mallet", 48, 98, 19}, {"blue mallet", 184, 98, 19}, {"puck", 121, 103, 11.5}};
  for (const auto& d : discs) {
    SCOPED_TRACE(d.what);
    const double step = (d.r + 2) / std::sqrt(2.0);
    const QRgb upperLeft = splash.pixel(int(d.cx - step), int(d.cy - step));
    const QRgb lowerRight = splash.pixel(int(d.cx + step), int(d.cy + step));
    EXPECT_LT(Brightness(lowerRight) + 30, Brightness(upperLeft));
  }
}

// The picture's one frame is its edge pixels, all of one colour, and the
// pixels just inside are not that colour: no second frame.
TEST(SplashArt, HasOneFrameAlongItsEdgePixels) {
  const QImage splash = Asset(QStringLiteral("splash.png"));
  const QRgb frame = splash.pixel(0, 0);
  int offEdge = 0, doubled = 0;
  for (int x = 0; x < 235; ++x) {
    offEdge += splash.pixel(x, 0) != frame;
    offEdge += splash.pixel(x, 139) != frame;
  }
  for (int y = 0; y < 140; ++y) {
    offEdge += splash.pixel(0, y) != frame;
    offEdge += splash.pixel(234, y) != frame;
  }
  for (int inset = 1; inset <= 4; ++inset) {
    doubled += splash.pixel(117, inset) == frame;
    doubled += splash.pixel(inset, 70) == frame;
  }
  EXPECT_EQ(offEdge, 0);
  EXPECT_EQ(doubled, 0);
}

}  // namespace

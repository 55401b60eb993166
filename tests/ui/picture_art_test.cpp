// The pictures hold what the game relies on: sizes and kinds of pixels, the
// colours at named points, transparency where it must be, the icons' straight
// edges on whole pixels, a small icon in a few flat colours, the splash's
// shadows to the lower right, away from the light, and an owl strip whose
// first frame is the emblem's corner. These run on the committed pictures
// (ui_tests) and on the ones artgen draws afresh under the Qt at hand
// (redrawn_art_tests): the pictures painted with QPainter may come out a
// little differently under another Qt or font version, but never without
// these.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/artgen/committed_art.h"

namespace {

// The folder under test: the committed ui/assets, or a fresh redraw.
QString AssetPath(const QString& name) {
  return QStringLiteral(SKORVANE_ASSETS_UNDER_TEST "/") + name;
}

QImage Asset(const QString& name) {
  return QImage(AssetPath(name)).convertToFormat(QImage::Format_ARGB32);
}

struct PictureCase {
  const char* file;
  int width, height;
  bool alpha;  // the icons are see-through round their corners; the rest opaque
};

const PictureCase PictureCases[] = {
    {"sprite_sheet.png", 240, 500, false}, {"splash.png", 235, 140, false},
    {"emblem.png", 40, 40, false},         {"owl_strip.png", 160, 32, false},
    {"icon_16.png", 16, 16, true},         {"icon_22.png", 22, 22, true},
    {"icon_24.png", 24, 24, true},         {"icon_32.png", 32, 32, true},
    {"icon_48.png", 48, 48, true},         {"icon_64.png", 64, 64, true},
    {"icon_128.png", 128, 128, true},      {"icon_256.png", 256, 256, true},
};

TEST(ArtFiles, EachPictureHasItsSizeAndKindOfPixels) {
  for (const PictureCase& c : PictureCases) {
    SCOPED_TRACE(c.file);
    const QImage image(AssetPath(QLatin1String(c.file)));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
    if (!c.alpha) continue;
    // The tile's rounded corners leave the outermost corner pixels clear.
    for (auto [x, y] :
         {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}}) {
      EXPECT_LT(qAlpha(image.pixel(x, y)), 128) << x << "," << y;
    }
  }
}

// The sprite sheet is the art's own arithmetic: it decodes to exactly the
// pixels tests/artgen checks the generator computes on every architecture.
TEST(ArtFiles, TheSpriteSheetDecodesToThePixelsTheArtComputes) {
  const QImage sheet =
      QImage(AssetPath(QStringLiteral("sprite_sheet.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(sheet.size(), QSize(240, 500));
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(sheet.width()) *
                 static_cast<std::size_t>(sheet.height()));
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) pixels.push_back(sheet.pixel(x, y));
  }
  EXPECT_EQ(skorvane::artgen::testing::PixelDigest(pixels),
            skorvane::artgen::testing::SpriteSheetDigest);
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
  QFile file(AssetPath(QStringLiteral("icon.svg")));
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

// The title's and the emblem plate's oranges and yellows.
bool Warm(QRgb c) { return qRed(c) > 150 && qRed(c) > qBlue(c) + 100 && qGreen(c) > 60; }

// The splash's parts where the picture puts them: the frame's colour, the
// night-blue sky, the red and the blue mallet, the dark puck, the orange
// title lettered across the upper half and the attribution below the rink.
TEST(SplashArt, ItsPartsHaveTheirColoursWhereTheyBelong) {
  const QImage splash = Asset(QStringLiteral("splash.png"));
  ASSERT_EQ(splash.size(), QSize(235, 140));
  EXPECT_EQ(splash.pixel(0, 0), qRgb(232, 166, 92));
  const QRgb sky = splash.pixel(6, 80);
  EXPECT_GT(qBlue(sky), qRed(sky) + 60);
  const QRgb red = splash.pixel(48 - 16, 98), blue = splash.pixel(184 + 16, 98);
  EXPECT_GT(qRed(red), qBlue(red) + 80);
  EXPECT_GT(qRed(red), qGreen(red) + 80);
  EXPECT_GT(qBlue(blue), qRed(blue) + 80);
  EXPECT_LT(Brightness(splash.pixel(121, 103)), 3 * 100);
  const auto count = [&](QRect box, auto test) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) n += test(splash.pixel(x, y));
    }
    return n;
  };
  const auto light = [](QRgb c) { return qRed(c) > 180; };
  EXPECT_EQ(count(QRect(1, 1, 233, 19), Warm), 0) << "title colour above the title";
  EXPECT_GT(count(QRect(1, 5, 233, 15), light), 40) << "the product line";
  EXPECT_GT(count(QRect(1, 20, 233, 48), Warm), 1000) << "the title";
  // The rink's centre circle stays clear of the title.
  EXPECT_EQ(count(QRect(1, 62, 233, 16), Warm), 0) << "title colour below the title";
  EXPECT_GT(count(QRect(1, 120, 233, 16), light), 40) << "the attribution";
}

// The About window's owl: five frames, eyes open to shut, each its own
// picture; the window copies them over the emblem's top-left 32 x 32, which
// at rest is frame 0, and tells them apart by their pixels.
TEST(OwlArt, FiveDistinctFramesFromOpenEyesToLidsTheFirstOfThemTheEmblemsCorner) {
  const QImage strip = Asset(QStringLiteral("owl_strip.png"));
  const QImage emblem = Asset(QStringLiteral("emblem.png"));
  ASSERT_EQ(strip.size(), QSize(160, 32));
  ASSERT_EQ(emblem.size(), QSize(40, 40));
  std::vector<QImage> frames;
  frames.reserve(5);
  for (int k = 0; k < 5; ++k) frames.push_back(strip.copy(32 * k, 0, 32, 32));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    // Set on black, as the emblem's corner is.
    EXPECT_EQ(frames[i].pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(frames[i].pixel(31, 31), qRgb(0, 0, 0));
    for (std::size_t j = i + 1; j < frames.size(); ++j) EXPECT_NE(frames[i], frames[j]) << j;
  }
  EXPECT_EQ(emblem.copy(0, 0, 32, 32), frames[0]);
  const auto whites = [](const QImage& frame) {
    int n = 0;
    for (int y = 6; y < 20; ++y) {
      for (int x = 5; x < 27; ++x) {
        const QRgb c = frame.pixel(x, y);
        n += qRed(c) > 235 && qGreen(c) > 230 && qBlue(c) > 210;
      }
    }
    return n;
  };
  EXPECT_GT(whites(frames[0]), 10);
  EXPECT_EQ(whites(frames[4]), 0);
}

// The emblem's warm plate shows only to the right of and below the owl.
TEST(EmblemArt, TheWarmPlateShowsRightOfAndBelowTheOwlOnly) {
  const QImage emblem = Asset(QStringLiteral("emblem.png"));
  ASSERT_EQ(emblem.size(), QSize(40, 40));
  EXPECT_TRUE(Warm(emblem.pixel(35, 20)));
  EXPECT_TRUE(Warm(emblem.pixel(20, 35)));
  for (int x = 0; x < 40; ++x) EXPECT_FALSE(Warm(emblem.pixel(x, 0))) << x;
  for (int y = 0; y < 40; ++y) EXPECT_FALSE(Warm(emblem.pixel(0, y))) << y;
}

}  // namespace

#include "tools/artgen/picture_art.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <algorithm>
#include <cmath>

#include "tools/artgen/shading.h"
#include "tools/artgen/sheet_art.h"
#include "ui/product_texts.h"

namespace skorvane::artgen {

namespace {

const char* const FontFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
};

QFont Font(double pixelSize, bool bold, bool italic) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(static_cast<int>(pixelSize));
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Paints a disc of the given radius centred at (cx, cy), coloured by `colourAt`
// (offsets from the centre), blended at the edge by its coverage.
template <typename F>
void PaintDisc(QImage& image, double cx, double cy, double radius, F colourAt) {
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
  const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(cx + radius)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
  const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(cy + radius)));
  constexpr int S = 4;
  for (int row = y0; row <= y1; ++row) {
    for (int col = x0; col <= x1; ++col) {
      Rgb sum;
      int hits = 0;
      for (int sy = 0; sy < S; ++sy) {
        for (int sx = 0; sx < S; ++sx) {
          const double x = col + (sx + 0.5) / S - cx, y = row + (sy + 0.5) / S - cy;
          if (x * x + y * y > radius * radius) continue;
          sum = Add(sum, FromPixel(colourAt(x, y)));
          ++hits;
        }
      }
      if (hits == 0) continue;
      const Rgb under = FromPixel(image.pixel(col, row));
      image.setPixel(col, row, ToPixel(Mix(under, Scale(sum, 1.0 / hits), hits / double(S * S))));
    }
  }
}

void PaintMallet(QImage& image, double cx, double cy, double radius, MalletRing ring) {
  const double scale = radius / 15.0;
  PaintDisc(image, cx, cy, radius,
            [&](double x, double y) { return MalletColourAt(ring, x, y, scale); });
}

void PaintPuck(QImage& image, double cx, double cy, double radius) {
  const double scale = radius / 10.0;
  PaintDisc(image, cx, cy, radius, [&](double x, double y) { return PuckColourAt(x, y, scale); });
}

void SoftShadow(QPainter& p, double cx, double cy, double radius) {
  QRadialGradient g(QPointF(cx, cy), radius);
  g.setColorAt(0, QColor(0, 0, 0, 170));
  g.setColorAt(0.75, QColor(0, 0, 0, 130));
  g.setColorAt(1, QColor(0, 0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(cx, cy), radius, radius);
}

// Text with a dark outline and a drop shadow, filled with a gradient.
void PaintTitle(QPainter& p, const QString& text, const QFont& font, const QRectF& box) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  const QPointF at(box.center().x() - bounds.center().x(), box.center().y() - bounds.center().y());
  path.translate(at);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 0, 30, 170), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path.translated(2.5, 3));
  p.setPen(QPen(QColor(60, 18, 0), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  QLinearGradient fill(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
  fill.setColorAt(0, QColor(255, 236, 110));
  fill.setColorAt(0.45, QColor(255, 160, 20));
  fill.setColorAt(1, QColor(236, 88, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
  // A thin glint along the top of the letters.
  p.setClipPath(path);
  p.setBrush(QColor(255, 255, 230, 90));
  p.drawRect(QRectF(path.boundingRect().left(), path.boundingRect().top(),
                    path.boundingRect().width(), path.boundingRect().height() * 0.28));
  p.setClipping(false);
}

void PaintCentredText(QPainter& p, const QString& text, const QFont& font, const QColor& colour,
                      const QRectF& box, double spacing = 0) {
  QFont f = font;
  if (spacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  p.setFont(f);
  p.setPen(QColor(0, 0, 0, 160));
  p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

// One frame of the owl; `shut` runs from 0 (eyes open) to 1 (shut).
void PaintOwl(QPainter& p, double shut) {
  p.setPen(Qt::NoPen);
  const QColor featherDark(82, 50, 22), featherLight(214, 170, 112);
  const QColor disc(196, 148, 92);
  // The silhouette: ear tufts, body and wings.
  QPainterPath silhouette;
  for (double side : {-1.0, 1.0}) {
    QPainterPath tuft;
    tuft.moveTo(16 + side * 5.0, 9.0);
    tuft.lineTo(16 + side * 11.5, 1.5);
    tuft.lineTo(16 + side * 10.5, 10.5);
    tuft.closeSubpath();
    silhouette.addPath(tuft);
  }
  silhouette.addEllipse(QRectF(4, 4.5, 24, 26));
  silhouette.addEllipse(QRectF(2.5, 15, 7, 13));
  silhouette.addEllipse(QRectF(22.5, 15, 7, 13));
  silhouette = silhouette.simplified();
  // A lighter rim a pixel wide sets the dark feathers off against the black.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(176, 128, 76), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(silhouette);
  p.setPen(Qt::NoPen);
  // Ear tufts.
  for (double side : {-1.0, 1.0}) {
    QPainterPath tuft;
    tuft.moveTo(16 + side * 5.0, 9.0);
    tuft.lineTo(16 + side * 11.5, 1.5);
    tuft.lineTo(16 + side * 10.5, 10.5);
    tuft.closeSubpath();
    p.setBrush(featherDark);
    p.drawPath(tuft);
  }
  // Body.
  QRadialGradient body(QPointF(13, 12), 18);
  body.setColorAt(0, QColor(156, 104, 54));
  body.setColorAt(1, featherDark);
  p.setBrush(body);
  p.drawEllipse(QRectF(4, 4.5, 24, 26));
  // Wings.
  p.setBrush(featherDark);
  p.drawEllipse(QRectF(2.5, 15, 7, 13));
  p.drawEllipse(QRectF(22.5, 15, 7, 13));
  // Belly with feather marks.
  p.setBrush(featherLight);
  p.drawEllipse(QRectF(9.5, 17.5, 13, 12));
  p.setPen(QPen(QColor(150, 104, 58), 0.9, Qt::SolidLine, Qt::RoundCap));
  for (auto [x, y] :
       {std::pair{13.0, 21.0}, {19.0, 21.0}, {16.0, 23.5}, {13.0, 26.0}, {19.0, 26.0}}) {
    p.drawLine(QPointF(x - 1.3, y - 0.8), QPointF(x, y));
    p.drawLine(QPointF(x, y), QPointF(x + 1.3, y - 0.8));
  }
  // Facial disc.
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(QPointF(11, 13), 6.6, 6.2);
  p.drawEllipse(QPointF(21, 13), 6.6, 6.2);
  // Eyes.
  for (double cx : {11.0, 21.0}) {
    const QPointF c(cx, 13);
    const double r = 4.9;
    QPainterPath eye;
    eye.addEllipse(c, r, r);
    p.setBrush(QColor(255, 250, 236));
    p.drawPath(eye);
    p.setBrush(QColor(255, 182, 30));
    p.drawEllipse(c, 3.4, 3.4);
    p.setBrush(QColor(18, 10, 6));
    p.drawEllipse(c, 2.0, 2.0);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c + QPointF(-1.1, -1.2), 0.85, 0.85);
    if (shut > 0) {
      // The lid comes down from the top; its lower edge curves downward.
      const double edge = c.y() - r + 2 * r * shut;
      QPainterPath lid;
      lid.moveTo(cx - r - 1, c.y() - r - 1);
      lid.lineTo(cx + r + 1, c.y() - r - 1);
      lid.lineTo(cx + r + 1, edge - 1.2);
      lid.quadTo(cx, edge + 1.8, cx - r - 1, edge - 1.2);
      lid.closeSubpath();
      p.save();
      p.setClipPath(eye);
      // The lid is of the face's own feathers, so that a shut eye reads as a
      // lid with lashes, not as a lens.
      p.setBrush(disc);
      p.drawPath(lid);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(60, 34, 14), 1.0, Qt::SolidLine, Qt::RoundCap));
      // The lid's rim; once shut, a sleepy curve of lashes low on the lid.
      const double lashY = std::min(edge, c.y() + 1.4);
      QPainterPath lash;
      lash.moveTo(cx + r + 1, lashY - 1.2);
      lash.quadTo(cx, lashY + 1.8, cx - r - 1, lashY - 1.2);
      p.drawPath(lash);
      p.restore();
      p.setPen(Qt::NoPen);
    }
    // The eye's ring fades as the lid comes down: a shut eye has none.
    QColor ring = featherDark;
    ring.setAlphaF(static_cast<float>(1.0 - shut));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, 0.8));
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
  }
  // Beak.
  QPainterPath beak;
  beak.moveTo(14.4, 16.2);
  beak.lineTo(17.6, 16.2);
  beak.lineTo(16, 20.2);
  beak.closeSubpath();
  p.setBrush(QColor(255, 170, 30));
  p.drawPath(beak);
  // Feet.
  p.setBrush(QColor(255, 170, 30));
  for (double x : {12.5, 19.5}) {
    p.drawEllipse(QRectF(x - 2.2, 28.6, 4.4, 2.6));
  }
}

}  // namespace

bool LoadFonts() {
  for (const char* file : FontFiles) {
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) return false;
  }
  return true;
}

QImage PaintSplash() {
  QImage image(235, 140, QImage::Format_RGB32);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, 140);
    sky.setColorAt(0, QColor(6, 10, 58));
    sky.setColorAt(0.6, QColor(0, 0, 128));
    sky.setColorAt(1, QColor(10, 30, 150));
    p.fillRect(image.rect(), sky);
    // A glimpse of the rink: the centre line, on whole pixel rows, and the
    // centre circle, clear of the title and the attribution below.
    p.fillRect(QRect(0, 96, 235, 4), QColor(40, 120, 255, 150));
    p.setPen(QPen(QColor(255, 70, 80, 190), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(117.5, 98), 24, 24);
    // The one frame: the picture's outermost pixels, drawn crisp. The window
    // shows the picture to its edges and adds no border of its own.
    const QColor frame(232, 166, 92);
    p.fillRect(QRect(0, 0, 235, 1), frame);
    p.fillRect(QRect(0, 139, 235, 1), frame);
    p.fillRect(QRect(0, 0, 1, 140), frame);
    p.fillRect(QRect(234, 0, 1, 140), frame);

    PaintCentredText(p, QString::fromLatin1(texts::ProductLine).toUpper(), Font(9, true, false),
                     QColor(255, 224, 192), QRectF(0, 7, 235, 12), 1.2);
    PaintTitle(p, QStringLiteral("Skorvane!"), Font(44, true, true), QRectF(0, 18, 235, 50));

    // The puck's streak between the mallets.
    QLinearGradient streak(70, 0, 112, 0);
    streak.setColorAt(0, QColor(255, 255, 255, 0));
    streak.setColorAt(1, QColor(255, 255, 255, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(streak);
    p.drawRoundedRect(QRectF(70, 99.5, 46, 4), 2, 2);
    p.drawRoundedRect(QRectF(80, 105.5, 34, 3), 1.5, 1.5);
    // Shadows fall to the lower right, away from the light at the upper left
    // that lights the mallets' and the puck's shading.
    SoftShadow(p, 53, 104, 21);
    SoftShadow(p, 189, 104, 21);
    SoftShadow(p, 125, 107, 13.5);
  }
  PaintMallet(image, 48, 98, 19, MalletRing::Red);
  PaintMallet(image, 184, 98, 19, MalletRing::Blue);
  PaintPuck(image, 121, 103, 11.5);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintCentredText(p, QString::fromLatin1(texts::Attribution), Font(10, false, true),
                     QColor(255, 192, 128), QRectF(0, 122, 235, 13));
  }
  return image;
}

QImage PaintOwlStrip() {
  QImage image(160, 32, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 5; ++k) {
    p.save();
    p.setClipRect(QRect(32 * k, 0, 32, 32));
    p.translate(32 * k, 0);
    PaintOwl(p, k / 4.0);
    p.restore();
  }
  return image;
}

QImage PaintEmblem() {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A warm plate behind the owl's picture: only its right and bottom edges
  // show, like a shadow cast to the lower right.
  QLinearGradient plate(0, 0, 40, 40);
  plate.setColorAt(0, QColor(255, 176, 64));
  plate.setColorAt(1, QColor(168, 64, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(plate);
  p.drawRoundedRect(QRectF(4, 4, 35.5, 35.5), 5, 5);
  p.setBrush(QColor(0, 0, 0));
  p.drawRect(QRectF(0, 0, 32, 32));
  p.setBrush(QColor(255, 240, 200));
  for (auto [x, y] : {std::pair{36.0, 8.0}, {8.0, 36.0}}) {
    p.drawEllipse(QPointF(x, y), 1.1, 1.1);
  }
  p.setClipRect(QRect(0, 0, 32, 32));
  PaintOwl(p, 0);
  return image;
}

// The 16 px icon, pixel by pixel in a few flat colours: at that size shading
// only blurs, so a navy tile, the white rink with its blue centre line, a dark
// puck and a red mallet with a dark knob and one highlight pixel.
QImage PaintSmallIcon() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const QRgb navy = qRgb(10, 16, 120), rink = qRgb(252, 252, 252), line = qRgb(2, 124, 252);
  const QRgb puck = qRgb(28, 28, 34), red = qRgb(222, 24, 36), knob = qRgb(70, 70, 82);
  const QRgb glint = qRgb(255, 255, 255);
  const auto fill = [&](int x0, int y0, int x1, int y1, QRgb c) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) image.setPixel(x, y, c);
    }
  };
  // A disc centred on a pixel corner (cx, cy), hard-edged: pixels whose
  // centres lie inside it.
  const auto disc = [&](double cx, double cy, double r, QRgb c) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= r * r) image.setPixel(x, y, c);
      }
    }
  };
  fill(0, 0, 15, 15, navy);
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) {
    image.setPixel(x, y, qRgba(0, 0, 0, 0));
  }
  fill(2, 2, 13, 13, rink);
  fill(2, 7, 13, 8, line);
  disc(5.5, 4.5, 2.3, puck);
  disc(10, 10, 4.25, red);
  disc(10, 10, 2.2, knob);
  image.setPixel(9, 9, glint);
  return image;
}

namespace {

// The icon's shapes, in units of a 32-unit square: the bitmaps and the
// scalable icon are both drawn from these.
struct IconShape {
  double tileCorner = 6;               // the navy tile's rounded corners
  double sideInset = 4, endInset = 3;  // the rink on the tile
  double rinkCorner = 3;
  double lineUnits = 1;  // half the centre line's height
  struct Disc {
    double cx, cy, radius;
    bool mallet;
  };
  Disc puck{10.5, 9.5, 4.2, false};
  Disc mallet{19, 21, 7.2, true};
};
constexpr IconShape Shape;

QColor TileTop() { return QColor(20, 30, 160); }
QColor TileBottom() { return QColor(0, 0, 96); }
QColor RinkColour() { return QColor(254, 252, 252); }
QColor LineColour() { return QColor(2, 124, 252); }

// The sprites' own shading of a disc, at (x, y) from its centre in units of a
// disc of radius `radius`.
QRgb DiscColourAt(const IconShape::Disc& disc, double x, double y, double radius) {
  const double scale = radius / (disc.mallet ? 15.0 : 10.0);
  return disc.mallet ? MalletColourAt(MalletRing::Red, x, y, scale) : PuckColourAt(x, y, scale);
}

}  // namespace

QImage PaintIcon(int size) {
  if (size <= 16) return PaintSmallIcon();
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const double s = size / 32.0;
  // Straight edges fall on pixel boundaries: every inset and the centre line
  // are whole pixels at each size, so only the rounded corners and the round
  // discs are blended.
  const auto px = [&](double units) { return static_cast<int>(std::lround(units * s)); };
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A navy tile with the rink on it.
    QLinearGradient tile(0, 0, 0, size);
    tile.setColorAt(0, TileTop());
    tile.setColorAt(1, TileBottom());
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0, 0, size, size), px(Shape.tileCorner), px(Shape.tileCorner));
    const int sideInset = px(Shape.sideInset), endInset = px(Shape.endInset);
    p.setBrush(RinkColour());
    p.drawRoundedRect(QRectF(sideInset, endInset, size - 2 * sideInset, size - 2 * endInset),
                      px(Shape.rinkCorner), px(Shape.rinkCorner));
    const int lineHeight = std::max(2, 2 * px(Shape.lineUnits));
    p.fillRect(QRect(sideInset, size / 2 - lineHeight / 2, size - 2 * sideInset, lineHeight),
               LineColour());
  }
  // The puck and the player's mallet on top, in the sprites' own shading, well
  // apart so that they read as two things. Each disc is a whole number of
  // pixels across and centred to match, so that its rim is even all round.
  const auto disc = [&](const IconShape::Disc& d) {
    const int diameter = std::max(3, px(2 * d.radius));
    const double r = diameter / 2.0;
    const double centreX = std::floor(d.cx * s - r + 0.5) + r;
    const double centreY = std::floor(d.cy * s - r + 0.5) + r;
    PaintDisc(image, centreX, centreY, r,
              [&](double x, double y) { return DiscColourAt(d, x, y, r); });
  };
  disc(Shape.puck);
  disc(Shape.mallet);
  return image;
}

namespace {

QString Number(double v) { return QString::number(v, 'g', 6); }

QString Hex(QColor c) { return c.name(QColor::HexRgb); }

// A disc's shading as a radial gradient: at each distance from the centre the
// colour the sprites have there, averaged all the way round.
QString DiscGradient(const QString& id, const IconShape::Disc& d) {
  QString out = QStringLiteral(
                    "    <radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                    "cx=\"%2\" cy=\"%3\" r=\"%4\">\n")
                    .arg(id, Number(d.cx), Number(d.cy), Number(d.radius));
  constexpr int Stops = 32, Angles = 64;
  for (int i = 0; i <= Stops; ++i) {
    const double t = double(i) / Stops;
    Rgb sum;
    for (int a = 0; a < Angles; ++a) {
      const double angle = 2 * math::Pi * a / Angles;
      const double r = t * d.radius;
      sum = Add(sum,
                FromPixel(DiscColourAt(d, r * math::Cos(angle), r * math::Sin(angle), d.radius)));
    }
    out += QStringLiteral("      <stop offset=\"%1\" stop-color=\"%2\"/>\n")
               .arg(Number(t), Hex(QColor(ToPixel(Scale(sum, 1.0 / Angles)))));
  }
  out += QStringLiteral("    </radialGradient>\n");
  return out;
}

}  // namespace

QByteArray PaintIconSvg() {
  const IconShape& k = Shape;
  const double rinkWidth = 32 - 2 * k.sideInset, rinkHeight = 32 - 2 * k.endInset;
  QString svg =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
          "viewBox=\"0 0 32 32\">\n"
          "  <title>Skorvane!</title>\n"
          "  <defs>\n"
          "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
          "x2=\"0\" y2=\"32\">\n"
          "      <stop offset=\"0\" stop-color=\"%1\"/>\n"
          "      <stop offset=\"1\" stop-color=\"%2\"/>\n"
          "    </linearGradient>\n")
          .arg(Hex(TileTop()), Hex(TileBottom()));
  svg += DiscGradient(QStringLiteral("puck"), k.puck);
  svg += DiscGradient(QStringLiteral("mallet"), k.mallet);
  svg += QStringLiteral("  </defs>\n");
  svg += QStringLiteral("  <rect width=\"32\" height=\"32\" rx=\"%1\" fill=\"url(#tile)\"/>\n")
             .arg(Number(k.tileCorner));
  svg += QStringLiteral(
             "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
             "fill=\"%6\"/>\n")
             .arg(Number(k.sideInset), Number(k.endInset), Number(rinkWidth), Number(rinkHeight),
                  Number(k.rinkCorner), Hex(RinkColour()));
  svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
             .arg(Number(k.sideInset), Number(16 - k.lineUnits), Number(rinkWidth),
                  Number(2 * k.lineUnits), Hex(LineColour()));
  for (const auto& [id, d] :
       {std::pair{QStringLiteral("puck"), k.puck}, {QStringLiteral("mallet"), k.mallet}}) {
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"url(#%4)\"/>\n")
               .arg(Number(d.cx), Number(d.cy), Number(d.radius), id);
  }
  svg += QStringLiteral("</svg>\n");
  return svg.toUtf8();
}

}  // namespace skorvane::artgen

#include "tools/artgen/sheet_art.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/shading.h"
#include "ui/sheet_layout.h"

namespace skorvane::artgen {

namespace {

constexpr Rgb Surface{254, 252, 252};
constexpr Rgb HoleColour{58, 62, 78};
constexpr Rgb LineBlue{2, 124, 252};
constexpr Rgb CircleRed{222, 34, 46};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

constexpr int Grid = 24;
constexpr int HoleRowOffset = 8;  // hole centres lie at x = 24k, y = 24k + 8
constexpr double GridLineShade = 7.0;
constexpr int RinkImageWidth = 240;
// The boards: three columns at each side edge. No air hole is cut into them:
// the holes on the rink's side edges would show as half holes, so the rows of
// holes end one whole hole short of each board.
constexpr int BoardWidth = 3;
constexpr double BoardShade = 12.0, BoardEdgeShade = 20.0;

// The rink's centre circle: centre between columns 119 and 120 and rows 198
// and 199, spanning columns 71-168 and rows 150-247, three pixels wide.
constexpr double CircleCx = 120.0, CircleCy = 199.0;
constexpr double CircleOuter = 48.6, CircleInner = 45.6;
// The goal creases: thin arcs in front of each goal.
constexpr double CreaseRadius = 38.0, CreaseWidth = 1.6;

double Distance(double x, double y, double cx, double cy) { return math::Hypot(x - cx, y - cy); }

// Share of a pixel (4 x 4 samples) that lies in the band inner <= d <= outer
// around (cx, cy).
double BandCoverage(int col, int row, double cx, double cy, double inner, double outer) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double d = Distance(col + (sx + 0.5) / 4, row + (sy + 0.5) / 4, cx, cy);
      if (d >= inner && d <= outer) ++hits;
    }
  }
  return hits / 16.0;
}

// Faint grey shading: each air hole sits in a shallow dimple, and the cells
// between them darken a touch toward their borders, so that the surface shows
// a quiet 24-pixel grid.
Rgb SurfaceAt(int col, int row) {
  const double x = col + 0.5, y = row + 0.5;
  const double hx = std::round(x / Grid) * Grid;
  const double hy = std::round((y - HoleRowOffset) / Grid) * Grid + HoleRowOffset;
  const double d = Distance(x, y, hx, hy);
  double shade = 0;
  // No dimple where no hole is: at the side edges.
  const bool dimple = hx > 0 && hx < RinkImageWidth;
  if (dimple && d < 4.5) shade += 9.0 * (1 - SmoothStep(1.0, 4.5, d));
  // A soft highlight on the dimple's lower right rim.
  const double rim = math::Exp(-math::Square(d - 2.6) / 0.8);
  const double facing = ((x - hx) + (y - hy)) / std::max(d, 1e-9);
  if (dimple && d > 1.0 && facing > 0) shade -= 2.0 * rim * facing;
  // The cells' borders: one-pixel lines halfway between the holes, faint but
  // visible.
  const bool gridColumn = ((col - Grid / 2) % Grid + Grid) % Grid == 0;
  const bool gridRow = ((row - HoleRowOffset - Grid / 2) % Grid + Grid) % Grid == 0;
  if (gridColumn || gridRow) shade += GridLineShade;
  // The boards along the side edges: a grey strip, darker at the very edge.
  const int fromEdge = std::min(col, RinkImageWidth - 1 - col);
  if (fromEdge < BoardWidth) shade = std::max(shade, fromEdge == 0 ? BoardEdgeShade : BoardShade);
  return {Surface.r - shade, Surface.g - shade, Surface.b - shade * 0.6};
}

bool IsHole(int col, int row) {
  const int cm = ((col + 1) % Grid + Grid) % Grid;                    // columns 23-24 -> 0-1
  const int rm = ((row - (HoleRowOffset - 1)) % Grid + Grid) % Grid;  // rows 7-8 -> 0-1
  const bool onBoard = col < BoardWidth || col >= RinkImageWidth - BoardWidth;
  return cm <= 1 && rm <= 1 && row >= 7 && row <= 392 && !onBoard;
}

Pixel RinkPixel(int col, int row) {
  Rgb c = SurfaceAt(col, row);
  // Goal creases at both ends.
  const double crease =
      std::max(BandCoverage(col, row, 120, 0, CreaseRadius - CreaseWidth, CreaseRadius),
               BandCoverage(col, row, 120, 400, CreaseRadius - CreaseWidth, CreaseRadius));
  c = Mix(c, CircleRed, 0.55 * crease);
  if (row >= 197 && row <= 202) c = LineBlue;
  c = Mix(c, CircleRed, BandCoverage(col, row, CircleCx, CircleCy, CircleInner, CircleOuter));
  if (IsHole(col, row)) {
    // The top-left pixel of each hole is the deepest.
    const bool deep = ((col + 1) % Grid == 0) && ((row - 7) % Grid == 0);
    c = deep ? Scale(HoleColour, 0.8) : HoleColour;
  }
  const bool goalColumns = col >= 79 && col <= 160;
  if (goalColumns && (row <= 2 || row >= 398)) c = Black;
  return ToPixel(c);
}

// Sample a colour function over a 4 x 4 grid within the pixel.
template <typename F>
Pixel Supersampled(int col, int row, double centre, F colourAt) {
  Rgb sum;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      sum = Add(sum,
                FromPixel(colourAt(col + (sx + 0.5) / 4 - centre, row + (sy + 0.5) / 4 - centre)));
    }
  }
  return ToPixel(Scale(sum, 1 / 16.0));
}

Rgb Lit(const Rgb& base, double nx, double ny, double nz, double ambient, double gloss,
        unsigned shininess) {
  const Light l = LightFrom(nx, ny, nz, shininess);
  return Add(Scale(base, ambient + (1 - ambient) * 1.15 * l.diffuse),
             Scale(White, gloss * l.specular));
}

void PaintSquare(PixelImage& image, const sheet::SheetRect& at, int radius,
                 Pixel (*inside)(int, int, int, int), int variant) {
  for (int j = 0; j < at.h; ++j) {
    for (int i = 0; i < at.w; ++i) {
      const bool in = sheet::InsideDisc(i, j, at.w, radius);
      image.At(at.x + i, at.y + j) = in ? inside(i, j, at.w, variant) : OpaquePixel(0, 0, 0);
    }
  }
}

void PaintMask(PixelImage& image, const sheet::SheetRect& at, int radius) {
  for (int j = 0; j < at.h; ++j) {
    for (int i = 0; i < at.w; ++i) {
      image.At(at.x + i, at.y + j) =
          sheet::InsideDisc(i, j, at.w, radius) ? OpaquePixel(0, 0, 0) : OpaquePixel(255, 255, 255);
    }
  }
}

Pixel MalletSpritePixel(int i, int j, int n, int variant) {
  return Supersampled(i, j, n / 2.0, [variant](double x, double y) {
    return MalletColourAt(variant == 0 ? MalletRing::Red : MalletRing::Blue, x, y, 1.0);
  });
}

Pixel PuckSpritePixel(int i, int j, int n, int) {
  return Supersampled(i, j, n / 2.0, [](double x, double y) { return PuckColourAt(x, y, 1.0); });
}

}  // namespace

Pixel MalletColourAt(MalletRing ring, double x, double y, double scale) {
  x /= scale;
  y /= scale;
  const Rgb ringBase = ring == MalletRing::Red ? Rgb{214, 30, 38} : Rgb{28, 84, 222};
  const Rgb grey{158, 160, 170};
  double r = math::Hypot(x, y);
  if (r > 14.9) {
    x *= 14.9 / r;
    y *= 14.9 / r;
    r = 14.9;
  }
  const double ux = r > 1e-9 ? x / r : 0, uy = r > 1e-9 ? y / r : 0;
  if (r >= 10.2) {
    // The ring: a rounded band, its outer edge turning away into a dark rim.
    const double t = (r - 10.2) / (15.0 - 10.2);
    const double nr = std::clamp((2 * t - 0.9) * 0.95, -0.95, 0.95);
    const double nz = std::sqrt(1 - nr * nr);
    Rgb c = Lit(ringBase, nr * ux, nr * uy, nz, 0.32, 0.75, 24);
    c = Mix(c, Scale(ringBase, 0.35), SmoothStep(0.82, 1.0, t));
    return ToPixel(c);
  }
  if (r >= 9.3) {
    // The groove between the ring and the dome.
    return ToPixel(Mix(Rgb{42, 40, 46}, Scale(ringBase, 0.45), (r - 9.3) / 0.9 * 0.5));
  }
  // The dome with the handle's knob in its middle; the knob shades the dome
  // toward the lower right.
  constexpr double Knob = 4.6;
  if (r < Knob) {
    const double nz = std::sqrt(1 - (r / Knob) * (r / Knob) * 0.92);
    Rgb c = Lit(Rgb{176, 178, 188}, x / Knob, y / Knob, nz, 0.3, 0.9, 30);
    c = Mix(c, Rgb{70, 72, 80}, SmoothStep(3.9, Knob, r) * 0.7);
    return ToPixel(c);
  }
  constexpr double Dome = 12.5;
  const double nz = std::sqrt(1 - (r / Dome) * (r / Dome));
  Rgb c = Lit(grey, x / Dome, y / Dome, nz, 0.38, 0.55, 18);
  const double shadow = 1 - SmoothStep(Knob - 0.2, Knob + 1.6, math::Hypot(x - 1.3, y - 1.6));
  c = Mix(c, Scale(grey, 0.42), shadow * 0.8);
  c = Mix(c, Scale(grey, 0.55), SmoothStep(8.2, 9.3, r) * 0.6);
  return ToPixel(c);
}

Pixel PuckColourAt(double x, double y, double scale) {
  x /= scale;
  y /= scale;
  double r = math::Hypot(x, y);
  if (r > 9.95) {
    x *= 9.95 / r;
    y *= 9.95 / r;
    r = 9.95;
  }
  const double ux = r > 1e-9 ? x / r : 0, uy = r > 1e-9 ? y / r : 0;
  if (r >= 6.6) {
    const double t = (r - 6.6) / (10.0 - 6.6);
    const double nr = std::clamp((2 * t - 0.8) * 0.85, -0.9, 0.9);
    Rgb c = Lit(Rgb{128, 130, 140}, nr * ux, nr * uy, std::sqrt(1 - nr * nr), 0.35, 0.6, 20);
    c = Mix(c, Rgb{40, 40, 46}, SmoothStep(0.85, 1.0, t) * 0.8);
    return ToPixel(c);
  }
  // The flat face: dark, a faint sheen toward the light, a fine groove near
  // the rim.
  Rgb c{56, 58, 66};
  const double sheen = math::Exp(-(math::Square(x + 2.2) + math::Square(y + 2.6)) / 6.0);
  c = Add(c, Scale(Rgb{40, 40, 44}, sheen));
  c = Mix(c, Rgb{30, 30, 36}, SmoothStep(5.6, 6.6, r) * 0.8);
  return ToPixel(c);
}

PixelImage PaintSpriteSheet() {
  PixelImage image(sheet::SheetWidth, sheet::SheetHeight, OpaquePixel(0, 0, 0));
  for (int row = 0; row < sheet::RinkImage.h; ++row) {
    for (int col = 0; col < sheet::RinkImage.w; ++col) image.At(col, row) = RinkPixel(col, row);
  }
  PaintMask(image, sheet::MalletMask, 15);
  PaintSquare(image, sheet::PlayerMalletSprite, 15, MalletSpritePixel, 0);
  PaintSquare(image, sheet::OpponentMalletSprite, 15, MalletSpritePixel, 1);
  PaintMask(image, sheet::PuckMask, 10);
  PaintSquare(image, sheet::PuckSprite, 10, PuckSpritePixel, 0);
  return image;
}

}  // namespace skorvane::artgen

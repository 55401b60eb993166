// Copy, AND and XOR per colour channel, clipped to both surfaces, alpha kept.
#include <gtest/gtest.h>

#include "ui/raster_ops.h"

namespace skorvane::ui {
namespace {

// The QImage constructor leaves its pixels uninitialised, so the fill gives every pixel a known
// value before a blit reads or combines it.
QImage Filled(int w, int h, QRgb c) {
  QImage image(w, h, QImage::Format_RGB32);
  FillSurface(image, c);
  return image;
}

// A source whose every pixel tells where it came from.
QImage CoordinateSource(int w, int h) {
  // Red holds the column and green the row, which stays unambiguous only up to 256 in each
  // direction. The constant blue differs from the white destination's 0xFF, so a copied pixel
  // never passes for an untouched one.
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x, y, 0x5A));
  }
  return image;
}

// Colours are written without an alpha byte; the comparison adds the opaque one.
struct OpCase {
  RasterOp op;
  QRgb destination;
  QRgb source;
  QRgb expected;
};

TEST(RasterOps, CombineEachColourChannelAndKeepAlphaOpaque) {
  // Channels combine bit by bit: 0x123456 AND 0xF00FFF gives 12&F0=10, 34&0F=04, 56&FF=56, and XOR
  // with 0xFF00F0 gives ED, 34, A6.
  const OpCase cases[] = {
      {RasterOp::Copy, 0x123456, 0xA1B2C3, 0xA1B2C3}, {RasterOp::And, 0x123456, 0xF00FFF, 0x100456},
      {RasterOp::And, 0xFEFCFC, 0x000000, 0x000000},  {RasterOp::And, 0xFEFCFC, 0xFFFFFF, 0xFEFCFC},
      {RasterOp::Xor, 0x123456, 0xFF00F0, 0xED34A6},  {RasterOp::Xor, 0x000000, 0x3C7A99, 0x3C7A99},
      {RasterOp::Xor, 0xA1B2C3, 0xA1B2C3, 0x000000},  // XOR of equals: black, still opaque
  };
  for (const OpCase& c : cases) {
    QImage dst = Filled(4, 3, c.destination);
    const QImage src = Filled(4, 3, c.source);
    Blit(dst, 0, 0, 4, 3, src, 0, 0, c.op);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        ASSERT_EQ(dst.pixel(x, y), 0xFF000000u | c.expected)
            << "op " << int(c.op) << " on " << std::hex << c.destination << " with " << c.source;
      }
    }
  }
}

struct ClipCase {
  const char* name;
  int dx, dy, w, h;  // destination rectangle requested
  int sx, sy;        // source corner requested
  QRect written;     // what lands on the 240 x 400 destination
};

TEST(RasterOps, ClipsToTheDestinationAtEveryEdgeAndToTheSource) {
  // A cut at the left or top also moves the source corner: "left" loses 5 of 20 columns, so column
  // 0 shows source column 10+5=15. In "source runs out" only 100-90=10 pixels remain each way.
  const ClipCase cases[] = {
      {"inside", 50, 60, 20, 20, 5, 6, QRect(50, 60, 20, 20)},
      {"left", -5, 60, 20, 20, 10, 10, QRect(0, 60, 15, 20)},
      {"top", 50, -12, 20, 20, 10, 20, QRect(50, 0, 20, 8)},
      {"right", 230, 60, 20, 20, 10, 10, QRect(230, 60, 10, 20)},
      {"bottom", 50, 390, 30, 30, 10, 10, QRect(50, 390, 30, 10)},
      {"top-left corner", -15, -15, 30, 30, 15, 15, QRect(0, 0, 15, 15)},
      {"bottom-right corner", 225, 385, 30, 30, 5, 5, QRect(225, 385, 15, 15)},
      {"wholly left", -30, 60, 20, 20, 40, 0, QRect()},
      {"wholly below", 50, 400, 20, 20, 0, 0, QRect()},
      {"source runs out", 10, 10, 20, 20, 90, 90, QRect(10, 10, 10, 10)},
  };
  const QImage src = CoordinateSource(100, 100);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    QImage dst = Filled(240, 400, 0xFFFFFF);
    const QRect written = Blit(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy, RasterOp::Copy);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(dst.size(), QSize(240, 400));
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 240; ++x) {
        // The mapping uses the requested corners, not the clipped ones, so a source corner left
        // unshifted fails here. An empty rectangle contains no pixel, so the whole destination
        // must stay white.
        const QRgb expected = written.contains(x, y) ? qRgb(x - c.dx + c.sx, y - c.dy + c.sy, 0x5A)
                                                     : qRgb(255, 255, 255);
        ASSERT_EQ(dst.pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(RasterOps, LeaveSurfacesOfOtherFormatsAlone) {
  // The source is RGB32, so only the destination's format can cause the refusal; the
  // half-transparent fill would reveal alpha forced to opaque.
  QImage dst(10, 10, QImage::Format_ARGB32);
  dst.fill(0x80112233u);
  const QImage src = Filled(10, 10, 0x445566);
  EXPECT_TRUE(Blit(dst, 0, 0, 10, 10, src, 0, 0, RasterOp::Copy).isEmpty());
  EXPECT_EQ(dst.pixel(3, 3), 0x80112233u);
}

}  // namespace
}  // namespace skorvane::ui

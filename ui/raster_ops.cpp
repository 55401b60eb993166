/*
 * Combines or fills RGB32 pixels directly in image memory. A blit first clips its rectangle
 * against both images, then runs the chosen operation row by row, and returns the clipped
 * rectangle so that a caller knows which area changed. AND and XOR share one row loop and mask the
 * source's alpha byte, which leaves the destination's alpha as it was.
 */
#include "ui/raster_ops.h"

#include <algorithm>
#include <cstring>

namespace skorvane::ui {

namespace {

constexpr std::uint32_t AlphaBits = 0xFF000000u;
constexpr std::uint32_t ColourBits = 0x00FFFFFFu;

// One row at a time, two pixels to a 64-bit word. Source and destination rows
// never overlap: the drawing never combines a surface with itself.
constexpr std::uint64_t AlphaBits2 = 0xFF000000FF000000ull;
constexpr std::uint64_t ColourBits2 = 0x00FFFFFF00FFFFFFull;

// Op2 handles pairs of pixels and Op1 the last one of an odd width: w = 5 takes two 64-bit steps
// and one 32-bit step. The two must compute the same result per pixel. Going through memcpy avoids
// any alignment demand on the row pointers.
template <typename Op2, typename Op1>
void CombineRow(uchar* d, const uchar* s, int w, Op2 op2, Op1 op1) {
  int i = 0;
  for (; i + 2 <= w; i += 2, d += 8, s += 8) {
    std::uint64_t dv, sv;
    std::memcpy(&dv, d, 8);
    std::memcpy(&sv, s, 8);
    dv = op2(dv, sv);
    std::memcpy(d, &dv, 8);
  }
  if (i < w) {
    std::uint32_t dv, sv;
    std::memcpy(&dv, d, 4);
    std::memcpy(&sv, s, 4);
    dv = op1(dv, sv);
    std::memcpy(d, &dv, 4);
  }
}

// Setting the source's alpha bits to ones makes the AND keep the destination's alpha.
void AndRow(uchar* d, const uchar* s, int w) {
  CombineRow(
      d, s, w, [](std::uint64_t a, std::uint64_t b) { return a & (b | AlphaBits2); },
      [](std::uint32_t a, std::uint32_t b) { return a & (b | AlphaBits); });
}

// Here the source's alpha bits are cleared instead, because XOR with zero changes nothing.
void XorRow(uchar* d, const uchar* s, int w) {
  CombineRow(
      d, s, w, [](std::uint64_t a, std::uint64_t b) { return a ^ (b & ColourBits2); },
      [](std::uint32_t a, std::uint32_t b) { return a ^ (b & ColourBits); });
}

}  // namespace

QRect Blit(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
           RasterOp op) {
  if (dst.format() != QImage::Format_RGB32 || src.format() != QImage::Format_RGB32) return {};
  // Clip to the destination, moving the source corner along.
  if (dx < 0) {
    // With dx = -3, sx = 0 and w = 10, the copy starts at sx = 3 with w = 7 and dx = 0.
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  w = std::min(w, dst.width() - dx);
  h = std::min(h, dst.height() - dy);
  // And to the source, moving the destination corner along.
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min(w, src.width() - sx);
  h = std::min(h, src.height() - sy);
  // Clipping can leave a negative size when the rectangles miss each other, so this must precede
  // the pointer arithmetic and the unsigned rowBytes.
  if (w <= 0 || h <= 0) return {};

  const qsizetype dstStride = dst.bytesPerLine();
  const qsizetype srcStride = src.bytesPerLine();
  uchar* dstRow = dst.bits() + dy * dstStride + static_cast<qsizetype>(dx) * 4;
  const uchar* srcRow = src.constBits() + sy * srcStride + static_cast<qsizetype>(sx) * 4;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;

  switch (op) {
    case RasterOp::Copy:
      for (int row = 0; row < h; ++row, dstRow += dstStride, srcRow += srcStride) {
        std::memmove(dstRow, srcRow, rowBytes);
      }
      break;
    case RasterOp::And:
      for (int row = 0; row < h; ++row, dstRow += dstStride, srcRow += srcStride) {
        AndRow(dstRow, srcRow, w);
      }
      break;
    case RasterOp::Xor:
      for (int row = 0; row < h; ++row, dstRow += dstStride, srcRow += srcStride) {
        XorRow(dstRow, srcRow, w);
      }
      break;
  }
  return {dx, dy, w, h};
}

void FillSurface(QImage& dst, QRgb colour) {
  if (dst.format() != QImage::Format_RGB32) return;
  // A colour given without alpha, such as 0x00102030, is stored as 0xFF102030.
  const std::uint32_t pixel = colour | AlphaBits;
  const qsizetype stride = dst.bytesPerLine();
  uchar* row = dst.bits();
  for (int y = 0; y < dst.height(); ++y, row += stride) {
    auto* d = reinterpret_cast<std::uint32_t*>(row);
    std::fill(d, d + dst.width(), pixel);
  }
}

}  // namespace skorvane::ui

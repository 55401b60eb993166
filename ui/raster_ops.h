#pragma once
// Rectangle copies between RGB32 surfaces with the three raster operations the
// rink is drawn with: plain copy, AND and XOR, each per 8-bit colour channel.
// The alpha byte of every destination pixel stays 0xFF.

#include <QImage>
#include <QRect>
#include <cstdint>

namespace skorvane::ui {

enum class RasterOp : std::uint8_t { Copy, And, Xor };

// Combines the w x h rectangle of `src` at (sx, sy) into `dst` at (dx, dy).
// Whatever falls outside the destination (or outside the source) is dropped.
// Both images must be Format_RGB32; anything else is left untouched.
// Returns the destination rectangle actually written, empty when none was.
QRect Blit(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
           RasterOp op);

// Fills a whole RGB32 surface with one colour (alpha forced to 0xFF).
void FillSurface(QImage& dst, QRgb colour);

}  // namespace skorvane::ui

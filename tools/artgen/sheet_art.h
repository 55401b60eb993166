#pragma once
// The sprite sheet: the empty rink and the masks and sprites of the mallets and
// the puck, painted pixel by pixel in the art's own arithmetic (art_math.h),
// without Qt: the same pixels on every architecture, Qt and C library, so that
// a test regenerates the sheet and compares it with the committed one pixel for
// pixel, here and on other architectures.

#include "tools/artgen/pixel_image.h"

namespace skorvane::artgen {

PixelImage PaintSpriteSheet();

// The sprite art on its own, for the splash picture and the icons: colour of
// a mallet (ring colour given) or of the puck at a point (x, y) measured from
// the object's centre in pixels. Points beyond the radius take the rim colour.
enum class MalletRing { Red, Blue };
Pixel MalletColourAt(MalletRing ring, double x, double y, double scale);
Pixel PuckColourAt(double x, double y, double scale);

}  // namespace skorvane::artgen

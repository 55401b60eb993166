#pragma once
// The sprite sheet: the empty rink and the masks and sprites of the mallets and
// the puck, painted pixel by pixel.

#include <QImage>

namespace skorvane::artgen {

QImage PaintSpriteSheet();

// The sprite art on its own, for the splash picture and the icons: colour of
// a mallet (ring colour given) or of the puck at a point (x, y) measured from
// the object's centre in pixels. Points beyond the radius take the rim colour.
enum class MalletRing { Red, Blue };
QRgb MalletColourAt(MalletRing ring, double x, double y, double scale);
QRgb PuckColourAt(double x, double y, double scale);

}  // namespace skorvane::artgen

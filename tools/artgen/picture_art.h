#pragma once
// The pictures around the rink: the splash picture, the About emblem and its
// owl strip, and the window icons.

#include <QImage>

namespace artgen {

// Registers the fonts the pictures are lettered in; false when one is missing.
bool LoadFonts();

QImage PaintSplash();    // 235 x 140
QImage PaintOwlStrip();  // 160 x 32: five 32 x 32 frames, eyes open to shut
QImage PaintEmblem();    // 40 x 40: the owl's first frame, framed right and below
QImage PaintIcon(int size);

}  // namespace artgen

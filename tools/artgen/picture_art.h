#pragma once
// The pictures around the rink: the splash picture, the About emblem and its
// owl strip, and the window icons.

#include <QByteArray>
#include <QImage>

namespace skorvane::artgen {

// Registers the fonts the pictures are lettered in; false when one is missing.
bool LoadFonts();

QImage PaintSplash();    // 235 x 140
QImage PaintOwlStrip();  // 160 x 32: five 32 x 32 frames, eyes open to shut
QImage PaintEmblem();    // 40 x 40: the owl's first frame, framed right and below
QImage PaintIcon(int size);
// The icon as scalable SVG, drawn from the same shapes as PaintIcon.
QByteArray PaintIconSvg();
// The sizes of the bitmap icons, in pixels.
inline constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace skorvane::artgen

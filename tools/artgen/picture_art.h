#pragma once
// The pictures around the rink: the splash picture, the About emblem and its
// owl strip, and the window icons.

#include <QByteArray>
#include <QImage>

namespace skorvane::artgen {

// Registers the fonts the pictures are lettered in; false when one is missing.
bool LoadFonts();

// Painted with QPainter (antialiased paths and gradients; the splash's
// lettering in Liberation Sans): another Qt or font version paints these a
// little differently, so the committed files are their source and a redraw is
// held to the pictures' rules (tests/ui/picture_art_test.cpp), not to bytes.
// The mallets and the puck on the splash and the icons are the sprites' own
// shading, blended over what QPainter drew beneath them.
QImage PaintSplash();    // 235 x 140
QImage PaintOwlStrip();  // 160 x 32: five 32 x 32 frames, eyes open to shut
QImage PaintEmblem();    // 40 x 40: the owl's first frame, framed right and below
// From 22 px up the tile and the rink are QPainter's rounded rectangles, as
// above. The 16 px icon is set pixel by pixel in flat colours and hard-edged
// discs, the generator's own arithmetic: a redraw must match it exactly.
QImage PaintIcon(int size);
// The icon as scalable SVG, drawn from the same shapes as PaintIcon; its text
// is the generator's own (the gradient stops from the sprites' shading, in the
// art's own arithmetic), so a redraw must match it byte for byte.
QByteArray PaintIconSvg();
// The sizes of the bitmap icons, in pixels.
inline constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace skorvane::artgen

#pragma once
// Reading the sprite sheet in tests: silhouettes, sprite pixels, colours.

#include <QImage>
#include <array>

#include "ui/sheet_layout.h"
#include "ui/sprite_sheet.h"

namespace skorvane::ui::testing {

inline const QImage& Sheet() {
  static const QImage sheet = LoadSpriteSheet();
  return sheet;
}

inline QRgb Opaque(QRgb c) { return c | 0xFF000000u; }

inline QRgb Pixel(const QImage& image, int x, int y) { return Opaque(image.pixel(x, y)); }

// Row widths of the silhouettes, top row first.
inline constexpr std::array<int, 30> MalletRowWidths{8,  14, 16, 20, 22, 24, 24, 26, 28, 28,
                                                     28, 30, 30, 30, 30, 30, 30, 30, 30, 28,
                                                     28, 28, 26, 24, 24, 22, 20, 16, 14, 8};
inline constexpr std::array<int, 20> PuckRowWidths{6,  10, 14, 16, 16, 18, 18, 20, 20, 20,
                                                   20, 20, 20, 18, 18, 16, 16, 14, 10, 6};

}  // namespace skorvane::ui::testing

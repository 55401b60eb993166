#pragma once
// The sprite sheet and the other pictures built into the program.

#include <QImage>
#include <QString>

namespace skorvane::ui {

// Makes the pictures compiled into the ui library reachable under ":/".
// Safe to call more than once.
void InitUiResources();

// Resource paths of the pictures.
inline constexpr const char* SpriteSheetPath = ":/assets/sprite_sheet.png";
inline constexpr const char* SplashPath = ":/assets/splash.png";
inline constexpr const char* EmblemPath = ":/assets/emblem.png";
inline constexpr const char* OwlStripPath = ":/assets/owl_strip.png";
inline constexpr const char* Icon16Path = ":/assets/icon_16.png";
inline constexpr const char* Icon32Path = ":/assets/icon_32.png";
inline constexpr const char* Icon48Path = ":/assets/icon_48.png";
inline constexpr const char* Icon64Path = ":/assets/icon_64.png";
inline constexpr const char* Icon128Path = ":/assets/icon_128.png";
inline constexpr const char* Icon256Path = ":/assets/icon_256.png";

// The sprite sheet as a 240 x 500 RGB32 image; a null image when the picture
// is missing or has another size.
QImage LoadSpriteSheet();

}  // namespace skorvane::ui

#pragma once
// What the committed pure-arithmetic art is, in terms a test without Qt can
// check: the sprite sheet's pixels as a digest (the cross builds cannot
// decode the PNG file; tests/ui checks that the committed sprite_sheet.png
// decodes to pixels of this digest). After a deliberate change to the sheet's
// art, regenerate the assets and put the digest the failing test prints here.

#include <cstdint>
#include <span>

namespace skorvane::artgen::testing {

inline constexpr std::uint64_t SpriteSheetDigest = 0xfef829b9c305acf9;

// FNV-1a over each pixel's bytes, alpha first (0xAARRGGBB read from the top),
// the same on either byte order.
inline std::uint64_t PixelDigest(std::span<const std::uint32_t> pixels) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint32_t p : pixels) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      h ^= (p >> shift) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace skorvane::artgen::testing

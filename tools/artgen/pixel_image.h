#pragma once
// A picture as plain pixels, row by row, without Qt: what the art computed in
// its own arithmetic is painted into one, and main.cpp hands it to Qt only to
// write the PNG file.

#include <cstddef>
#include <vector>

#include "tools/artgen/shading.h"

namespace skorvane::artgen {

struct PixelImage {
  PixelImage(int w, int h, Pixel fill)
      : width(w),
        height(h),
        pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  Pixel& At(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  Pixel At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }

  int width;
  int height;
  std::vector<Pixel> pixels;
};

}  // namespace skorvane::artgen

#pragma once
// Small colour helpers for painting pixel by pixel. Plain C++ without Qt, in
// the art's own arithmetic (art_math.h), so that what is painted with them
// alone is the same on every architecture and library.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_math.h"

namespace skorvane::artgen {

// A pixel as 0xAARRGGBB, the layout of Qt's QRgb (the same type).
using Pixel = std::uint32_t;

constexpr Pixel OpaquePixel(int r, int g, int b) {
  return 0xFF000000u | (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) |
         static_cast<Pixel>(b & 0xFF);
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

inline Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Rgb Scale(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }

inline Rgb Add(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

inline int Channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

inline Pixel ToPixel(const Rgb& c) { return OpaquePixel(Channel(c.r), Channel(c.g), Channel(c.b)); }

inline Rgb FromPixel(Pixel c) {
  return {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)};
}

// Smooth 0..1 step between edge0 and edge1.
inline double SmoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Lambert and Phong terms for a surface normal (nx, ny, nz), light from the
// upper left and in front.
struct Light {
  double diffuse;
  double specular;
};

inline Light LightFrom(double nx, double ny, double nz, unsigned shininess) {
  const double lx = -0.45, ly = -0.6, lz = 0.66;  // unit length, roughly
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
  nx /= n;
  ny /= n;
  nz /= n;
  const double d = (nx * lx + ny * ly + nz * lz) / ll;
  // Half vector between the light and the viewer (0, 0, 1).
  double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1;
  const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  hx /= hl;
  hy /= hl;
  hz /= hl;
  const double s = std::max(0.0, nx * hx + ny * hy + nz * hz);
  return {std::max(0.0, d), math::PowInt(s, shininess)};
}

}  // namespace skorvane::artgen

#pragma once
// The art's own elementary functions, in plain double arithmetic.
//
// The sprite sheet's pixels, the small icon, the scalable icon's gradient
// stops and the sounds' samples are committed files that a test regenerates
// and compares exactly, on every architecture. The C library's exp, sin, cos,
// pow and hypot are not correctly rounded: glibc picks an FMA variant on some
// x86-64 processors, other architectures and library versions answer in
// another last bit, and a last bit is enough to tip a channel's or a
// sample's rounding now and then. The functions here use only what IEEE 754
// rounds exactly (+, -, *, /, sqrt, rounding to an integer, scaling by a
// power of two), with the build's -ffp-contract=off and SSE2 on 32-bit x86,
// so that they give the same bits everywhere. They are accurate to a few
// units in the last place over the ranges the art uses (checked against the
// C library in tests/artgen), which is far finer than an 8-bit channel or a
// 16-bit sample.

#include <cmath>

namespace skorvane::artgen::math {

inline constexpr double Pi = 3.14159265358979323846;

// sqrt(x * x + y * y). The art's distances are small, so nothing overflows.
inline double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

inline double Square(double x) { return x * x; }

// x to a whole power n >= 0, by repeated squaring.
inline double PowInt(double x, unsigned n) {
  double result = 1;
  while (n != 0) {
    if ((n & 1u) != 0) result *= x;
    x *= x;
    n >>= 1u;
  }
  return result;
}

// e^x: x = k ln 2 + r with |r| <= ln 2 / 2, e^r from its Taylor series to the
// 13th power (the next term is below 2^-60 of the result), times 2^k.
inline double Exp(double x) {
  if (x < -700) return 0;  // below the art's smallest weights; no denormals
  if (x > 700) return HUGE_VAL;
  // ln 2 in two parts; the first has trailing zeros, so k * Ln2Hi is exact.
  constexpr double Ln2Hi = 6.93147180369123816490e-01;
  constexpr double Ln2Lo = 1.90821492927058770002e-10;
  constexpr double InvLn2 = 1.44269504088896338700e+00;
  const double k = std::nearbyint(x * InvLn2);
  const double r = (x - k * Ln2Hi) - k * Ln2Lo;
  // 1 + r (1 + r/2 (1 + r/3 (... (1 + r/13)))).
  double g = 1;
  for (int n = 13; n >= 2; --n) g = 1 + r * g / n;
  return std::ldexp(1 + r * g, static_cast<int>(k));
}

namespace detail {

// sin and cos on |r| <= pi/4 from their Taylor series (to r^17 and r^18; the
// next terms are below 2^-57).
inline double SinKernel(double r) {
  const double z = r * r;
  double sum = 0;
  for (int n = 17; n >= 3; n -= 2) sum = (1 - sum) * z / (n * (n - 1));
  return r - r * sum;
}

inline double CosKernel(double r) {
  const double z = r * r;
  double sum = 0;
  for (int n = 18; n >= 2; n -= 2) sum = (1 - sum) * z / (n * (n - 1));
  return 1 - sum;
}

// x = k pi/2 + r with |r| <= pi/4 (a little more at rounding ties), for
// |x| < 2^19. pi/2 comes in three parts of 33 bits each, so that k times
// each part is exact and x - k * part loses nothing.
inline double ReduceQuarterTurns(double x, long& k) {
  constexpr double Pio2Part1 = 1.57079632673412561417e+00;
  constexpr double Pio2Part2 = 6.07710050630396597660e-11;
  constexpr double Pio2Part3 = 2.02226624871116645580e-21;
  constexpr double Pio2Part3Tail = 8.47842766036889956997e-32;
  constexpr double TwoOverPi = 6.36619772367581382433e-01;
  const double kd = std::nearbyint(x * TwoOverPi);
  k = static_cast<long>(kd);
  return (((x - kd * Pio2Part1) - kd * Pio2Part2) - kd * Pio2Part3) - kd * Pio2Part3Tail;
}

// The sine of r plus `quarters` quarter turns, from the kernels alone.
inline double SinOfQuarters(double r, long quarters) {
  switch (quarters & 3) {
    case 0:
      return SinKernel(r);
    case 1:
      return CosKernel(r);
    case 2:
      return -SinKernel(r);
    default:
      return -CosKernel(r);
  }
}

}  // namespace detail

inline double Sin(double x) {
  long k = 0;
  const double r = detail::ReduceQuarterTurns(x, k);
  return detail::SinOfQuarters(r, k);
}

// cos x = sin(x + a quarter turn).
inline double Cos(double x) {
  long k = 0;
  const double r = detail::ReduceQuarterTurns(x, k);
  return detail::SinOfQuarters(r, k + 1);
}

}  // namespace skorvane::artgen::math

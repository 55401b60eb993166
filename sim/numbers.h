#pragma once
// The one numeric rule of the rules code: every stored value and every named
// intermediate is a 32-bit float; the expression that produces it is worked out
// in double from its operands and rounded (to nearest, ties to even) once, when
// it is stored. Squares, roots and trigonometry run in double.
//
// Write the right-hand side so that it is a double expression (start it from a
// double operand, e.g. D(x) + y * t) and hand it to Store.

#include <cmath>
#include <cstdint>
#include <limits>

namespace skorvane {

// Widens a stored float (or an integer) to the double the expression works in.
constexpr double D(double v) { return v; }

// Rounds a double expression to the 32-bit float that stores it.
constexpr float Store(double v) { return static_cast<float>(v); }

// Nearest integer, ties to even, of the whole double value (no float step).
inline double RoundEven(double v) { return std::nearbyint(v); }

// A whole double as an integer of type Int, held at the type's bounds (and 0
// for NaN), so that no state, however wild, makes the conversion undefined.
template <typename Int>
Int ToWhole(double whole) {
  constexpr double Lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double Hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (std::isnan(whole)) return 0;
  if (whole <= Lo) return std::numeric_limits<Int>::min();
  if (whole >= Hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(whole);
}

// The same into a 16-bit signed integer.
inline std::int16_t Round16(double v) { return ToWhole<std::int16_t>(std::nearbyint(v)); }

}  // namespace skorvane

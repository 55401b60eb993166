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

namespace skorvane {

// Widens a stored float (or an integer) to the double the expression works in.
constexpr double D(double v) { return v; }

// Rounds a double expression to the 32-bit float that stores it.
constexpr float Store(double v) { return static_cast<float>(v); }

// Nearest integer, ties to even, of the whole double value (no float step).
inline double RoundEven(double v) { return std::nearbyint(v); }

// The same into a 16-bit signed integer.
inline std::int16_t Round16(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

}  // namespace skorvane

/*
 * Splits a line at blanks and turns tokens into checked numbers, with Whole adding its tests to
 * what Number accepts. The tokens are views into the line, so the line's text has to outlive them.
 */
#include "tools/trace/script_words.h"

#include <cmath>
#include <cstdlib>

namespace skorvane::trace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Blanks at the end of a line leave i at start, and no empty token is stored.
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

double Number(std::string_view token) {
  const std::string text(token);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The first test catches an empty token, which would pass the second; the second refuses
  // leftovers as in "12x".
  if (end == text.c_str() || end != text.c_str() + text.size())
    throw BadLine{"not a number: '" + text + "'"};
  return value;
}

double Whole(std::string_view token, double lo, double hi, const char* what) {
  const double value = Number(token);
  // Infinity equals its own floor, so it needs the separate test.
  if (!std::isfinite(value) || std::floor(value) != value) {
    throw BadLine{std::string(what) + " must be a whole number: '" + std::string(token) + "'"};
  }
  if (value < lo || value > hi) {
    throw BadLine{std::string(what) + " out of range: '" + std::string(token) + "'"};
  }
  return value;
}

void Expect(const std::vector<std::string_view>& tokens, std::size_t values, const char* usage) {
  if (tokens.size() != values + 1)
    throw BadLine{std::string("wrong number of tokens, expected: ") + usage};
}

}  // namespace skorvane::trace

/*
 * Renders golden rows as single lines of space-separated fields, which the PrintTo overloads hand
 * to GoogleTest so that a failed comparison shows rows in that form.
 */
#include "tests/support/golden_lines.h"

#include <cinttypes>
#include <cstdio>

namespace skorvane::testing {

std::string LineText(const GoldenLevelLine& line) {
  char buffer[160];
  // The %s below needs a terminating zero, which c_str() on this copy supplies.
  const std::string end(line.end);
  // Zero-padding keeps the hash at 16 digits: 0xAB prints as 0x00000000000000AB.
  std::snprintf(buffer, sizeof buffer, "level %d 0x%016" PRIX64 " %s %d %d %d %" PRId64, line.level,
                line.hash, end.c_str(), line.goalsFor, line.goalsAgainst, line.clockSeconds,
                line.ticks);
  return buffer;
}

std::string LineText(const GoldenTwoPlayerLine& line) {
  char buffer[160];
  const std::string end(line.end);
  std::snprintf(buffer, sizeof buffer, "two_player 0x%016" PRIX64 " %s %d %d %" PRId64, line.hash,
                end.c_str(), line.hostScore, line.guestScore, line.steps);
  return buffer;
}

void PrintTo(const GoldenLevelLine& line, std::ostream* os) { *os << LineText(line); }

void PrintTo(const GoldenTwoPlayerLine& line, std::ostream* os) { *os << LineText(line); }

std::string_view EndWord(MatchEnd end) {
  switch (end) {
    case MatchEnd::Win:
      return "Win";
    case MatchEnd::Defeat:
      return "Defeat";
    case MatchEnd::TimeUp:
      return "TimeUp";
    case MatchEnd::CutByStart:
      return "CutByStart";
    case MatchEnd::CutByLevel:
      return "CutByLevel";
    case MatchEnd::Left:
      return "Left";
  }
  // Reached only by a value matching no case; without a default label, compilers can warn about an
  // unhandled enumerator.
  return "MatchEnd?";
}

}  // namespace skorvane::testing

#pragma once
// The golden matches' lines (tests/headless/golden_matches.txt) as the golden
// tests hold them: each field as the file writes it, and the line's text, the
// one a failing golden test prints to put in place of the old.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "match/match_watcher.h"

namespace skorvane::testing {

// Where the golden lines are kept, for the failures' messages.
inline constexpr std::string_view GoldenMatchesFile = "tests/headless/golden_matches.txt";

// level LEVEL HASH END GOALS_FOR GOALS_AGAINST CLOCK_SECONDS TICKS
struct GoldenLevelLine {
  int level = 0;
  std::uint64_t hash = 0;
  std::string_view end;  // EndWord, or "Stalled"
  int goalsFor = 0;
  int goalsAgainst = 0;
  int clockSeconds = 0;
  std::int64_t ticks = 0;
};

// two_player HASH END HOST_SCORE GUEST_SCORE STEPS
struct GoldenTwoPlayerLine {
  std::uint64_t hash = 0;
  std::string_view end;  // EndWord, or "Unended" (the scores then -1)
  int hostScore = 0;
  int guestScore = 0;
  std::int64_t steps = 0;
};

// The line as the file writes it, its fields apart by one space.
std::string LineText(const GoldenLevelLine& line);
std::string LineText(const GoldenTwoPlayerLine& line);

// A line in a test's parameters and failures: its text.
void PrintTo(const GoldenLevelLine& line, std::ostream* os);
void PrintTo(const GoldenTwoPlayerLine& line, std::ostream* os);

// How a match ended, as the lines write it: MatchEnd's own names.
std::string_view EndWord(MatchEnd end);

}  // namespace skorvane::testing

#pragma once
// The level ladder: each opponent level against the same scripted player for
// a number of whole matches, with every random choice seeded, and the results
// as one Markdown table.

#include <array>
#include <cstdint>
#include <string>

#include "match/match_state.h"
#include "tools/headless/headless_game.h"

namespace skorvane::headless {

struct LadderRow {
  int level = 0;
  int matches = 0;
  int wins = 0;
  int defeats = 0;
  int timeUps = 0;
  int stalled = 0;  // never expected; counted so that the numbers always add up
  std::int64_t goalsFor = 0;
  std::int64_t goalsAgainst = 0;
  std::int64_t clockSeconds = 0;
  std::int64_t ticks = 0;

  double WinRate() const { return matches == 0 ? 0 : static_cast<double>(wins) / matches; }
};

using Ladder = std::array<LadderRow, LevelCount>;

// A 64-bit seed mixed with a salt (splitmix64), so that each level and each
// generator of a run gets its own stream from one seed.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t salt);

// Plays `matches` matches at each level 0..5 against the fixed player. The same
// seed gives the same ladder.
Ladder RunLadder(int matches, std::uint64_t seed, const PlayerStyle& style = PlayerStyle{});

// One row a level: win rate, wins, defeats, time-ups, mean goals for and
// against, mean match length on the clock (m:ss) and mean ticks.
std::string LadderTable(const Ladder& ladder);

}  // namespace skorvane::headless

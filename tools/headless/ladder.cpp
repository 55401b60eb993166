/*
 * Tallies whole matches into one row per level and prints the rows as a table. RunLadder builds a
 * new game for each level but plays all of that level's matches in it, so state carries from one
 * match to the next. Rows hold integer sums, and LadderTable turns them into means only as it
 * writes the text.
 */
#include "tools/headless/ladder.h"

#include <cmath>
#include <cstdio>

namespace skorvane::headless {

// Adding one to the salt keeps seed 0 with salt 0 from staying 0 through the shifts and
// multiplications. Each step can be undone, so under one seed different salts give different
// results.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t salt) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (salt + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Ladder RunLadder(int matches, std::uint64_t seed, const PlayerStyle& style) {
  Ladder ladder{};
  for (int level = 0; level < LevelCount; ++level) {
    LadderRow& row = ladder[static_cast<std::size_t>(level)];
    row.level = level;
    // The game takes salt 2 * level and the player the one after it: level 2 uses 4 and 5, so no
    // two generators share a salt.
    HeadlessGame game(MixSeed(seed, 2 * static_cast<std::uint64_t>(level)), style,
                      MixSeed(seed, 2 * static_cast<std::uint64_t>(level) + 1));
    game.SetLevel(level);
    for (int m = 0; m < matches; ++m) {
      const MatchOutcome outcome = game.PlayMatch();
      ++row.matches;
      // A stalled match has no meaningful end to sort by, but its goals, clock and ticks still
      // enter the sums below.
      if (outcome.stalled) {
        ++row.stalled;
      } else {
        switch (outcome.end) {
          case MatchEnd::Win:
            ++row.wins;
            break;
          case MatchEnd::Defeat:
            ++row.defeats;
            break;
          case MatchEnd::TimeUp:
            ++row.timeUps;
            break;
          case MatchEnd::CutByStart:
          case MatchEnd::CutByLevel:
          case MatchEnd::Left:
            break;  // the ladder never cuts a match short
        }
      }
      row.goalsFor += outcome.goalsFor;
      row.goalsAgainst += outcome.goalsAgainst;
      row.clockSeconds += outcome.clockSeconds;
      row.ticks += outcome.ticks;
    }
  }
  return ladder;
}

namespace {

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string ClockText(double seconds) {
  // Rounding comes before the split, so 119.6 gives 2:00 and not 1:60.
  const long whole = std::lround(seconds);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld", whole / 60, whole % 60);
  return buffer;
}

}  // namespace

std::string LadderTable(const Ladder& ladder) {
  bool anyStalled = false;
  // Heading, rule line and rows must all follow this one flag, or their column counts would
  // differ.
  for (const LadderRow& row : ladder) anyStalled = anyStalled || row.stalled > 0;
  std::string table = "| Level | Matches | Win rate | Wins | Defeats | Time-ups |";
  if (anyStalled) table += " Stalled |";
  table += " Mean goals for | Mean goals against | Mean length (clock) | Mean ticks |\n";
  table += "|---|---|---|---|---|---|";
  if (anyStalled) table += "---|";
  table += "---|---|---|---|\n";
  for (const LadderRow& row : ladder) {
    // With no matches the sums are zero as well, so dividing by 1 prints zeros.
    const double n = row.matches == 0 ? 1 : row.matches;
    table += "| " + std::to_string(row.level) + " | " + std::to_string(row.matches) + " | " +
             Format("%.0f %%", 100 * row.WinRate()) + " | " + std::to_string(row.wins) + " | " +
             std::to_string(row.defeats) + " | " + std::to_string(row.timeUps) + " |";
    if (anyStalled) table += " " + std::to_string(row.stalled) + " |";
    table += " " + Format("%.2f", static_cast<double>(row.goalsFor) / n) + " | " +
             Format("%.2f", static_cast<double>(row.goalsAgainst) / n) + " | " +
             ClockText(static_cast<double>(row.clockSeconds) / n) + " | " +
             Format("%.0f", static_cast<double>(row.ticks) / n) + " |\n";
  }
  return table;
}

}  // namespace skorvane::headless

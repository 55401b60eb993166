#pragma once
// The headless soak: whole matches in virtual time at every level against
// scripted players of varied styles, with the game's invariants checked after
// every tick, at every goal and at the end of every match. The first broken
// invariant stops the soak with a report that names the seed, run, level,
// match and tick, and a simtrace script that replays the tick.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace skorvane::headless {
class HeadlessGame;
}

namespace skorvane::soak {

struct SoakConfig {
  std::uint64_t seed = 1;
  double seconds = 10;  // stop starting matches after this much real time
  std::uint64_t firstRun = 0;
  std::uint64_t runs = UINT64_MAX;  // at most this many runs of matches
  int matchesPerRun = 24;           // the levels in turn, starting at run % 6
  bool chaos = true;                // pauses, resumes and clock clicks now and then
  // Called before every tick is looked at and run; for tests that break the
  // game on purpose to see the report.
  std::function<void(headless::HeadlessGame&)> beforeEachTick;
};

struct SoakReport {
  std::uint64_t runs = 0;
  std::uint64_t matches = 0;
  std::uint64_t ticks = 0;
  std::uint64_t wins = 0, defeats = 0, timeUps = 0, newRecords = 0;
  double seconds = 0;
  std::optional<std::string> violation;  // the report of the first broken invariant
};

SoakReport RunSoak(const SoakConfig& config);

}  // namespace skorvane::soak

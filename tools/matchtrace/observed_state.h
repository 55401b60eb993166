#pragma once
// What a matchtrace observer sees of the match at an observation point: the
// labels' properties the match sets, the play state, the three timers, the
// rink's input flag and the six records; and the state lines that print how
// one such view differs from the one before.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "match/label.h"
#include "match/match_state.h"

namespace skorvane::matchtrace {

inline constexpr int TracedTimerCount = 3;

struct ObservedState {
  struct LabelSeen {
    std::string text;
    bool visible = false;
    Rgb colour;
  };
  struct TimerSeen {
    bool on = false;
    std::int64_t origin = 0;  // while on: when its grid started
    int starts = 0;           // how many times it was turned on, so that a restart shows
  };

  PerMatchLabel<LabelSeen> labels;
  PlayStatus play = PlayStatus::Idle;
  std::array<TimerSeen, TracedTimerCount> timers;  // tick, countdown, clock
  bool rinkInput = false;
  std::array<std::string, LevelCount> records;
};

// The text between double quotes, a carriage return as \r and a line feed as \n.
std::string Quoted(std::string_view text);

// One line "MS ..." for each property of `now` that differs from `before`, in
// the trace's fixed order; every property when there is no `before`.
void PrintDifferences(std::ostream& out, std::int64_t ms,
                      const std::optional<ObservedState>& before, const ObservedState& now);

}  // namespace skorvane::matchtrace

#pragma once
// What the match controller holds beyond the rink and the opponent's memory,
// as one value: the match state, the time left as its label shows it, the
// hidden flags of the flow (a goal's boxes open, a countdown held, whether a
// pause may hold one), the mode of a match between two players with the
// friend's pointer target and the state of the rules' own random source there.
// The three timers' switches are not here: they live in the timers (for a
// headless match, match/headless/match_snapshot.h takes them with their due
// times).

#include <cstdint>
#include <string>

#include "match/match_state.h"
#include "sim/rink_model.h"

namespace skorvane {

struct ControllerSnapshot {
  MatchState state;
  std::string timeLeftText;
  bool goalOpen = false;
  bool countdownHeld = false;
  bool countdownPauses = true;
  bool twoPlayer = false;
  PlayerTarget friendTarget;
  std::uint64_t randomDrawn = 0;  // draws of the two-player random source so far

  bool operator==(const ControllerSnapshot&) const = default;
};

}  // namespace skorvane

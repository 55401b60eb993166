#pragma once
// A digest of everything a tick leaves behind (the rink, the opponent's
// memory, the match's state), so that two runs of a match can be compared
// tick for tick without writing the states out.

#include <cstdint>

#include "match/match_state.h"
#include "opponent/opponent.h"
#include "sim/rink_model.h"

namespace skorvane::replay {

std::uint64_t StateHash(const RinkModel& model, const OpponentIntent& intent,
                        const MatchState& match);

// Where the digests go: one line per tick of a recorded or replayed match.
class TickHashLog {
 public:
  virtual ~TickHashLog() = default;
  virtual void MatchBegins() = 0;
  virtual void Tick(std::uint64_t hash) = 0;
  virtual void MatchEnds() {}
};

}  // namespace skorvane::replay

#pragma once
// How a recorded match ends, as the match tells it (MatchWatcher::Ended): the
// first end told (a win, a defeat, the time up, or the level change that cuts
// it short) with the score and the time left as they stood when its box
// opened.
//
// A Start's cut is not taken from the match: a recording ends before the
// Start that cuts it reaches the rules (the Start begins the next one), so the
// end a Start tells is always the match before. Where no end was told, the
// match was cut short by Start as it stands.

#include <optional>

#include "match/match_controller.h"
#include "match/match_watcher.h"
#include "records/record_book.h"
#include "replay/replay.h"

namespace skorvane::replay {

class EndWatch {
 public:
  void Clear() { seen_.reset(); }
  void Ended(const MatchEnded& ended);

  // What the match came to by now: the end told, or else a match cut short
  // by Start as it stands; with the record it set, when one of the six texts
  // differs from those it began with (the record told with a win lacks the
  // name typed after it).
  Outcome Now(const MatchController& match, const Records& before, const RecordBook& records) const;

 private:
  std::optional<Outcome> seen_;
};

}  // namespace skorvane::replay

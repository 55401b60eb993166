#pragma once
// How a match ends, read from the boxes it shows: the first result box (a
// win, a defeat, the time up, or the level change that cuts it short) with
// the score and the time left as they stood when it opened.

#include <optional>
#include <string_view>

#include "match/match_controller.h"
#include "records/record_book.h"
#include "replay/replay.h"

namespace skorvane::replay {

class EndWatch {
 public:
  void Clear() { seen_.reset(); }
  void BoxShown(std::string_view text, const MatchController& match);

  // What the match came to by now: the end seen, or else a match cut short
  // by Start as it stands; with the record it set, when one of the six texts
  // differs from those it began with.
  Outcome Now(const MatchController& match, const Records& before, const RecordBook& records) const;

 private:
  std::optional<Outcome> seen_;
};

}  // namespace skorvane::replay

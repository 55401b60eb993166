/*
 * Works out a match's outcome: Ended stores the first end it accepts, and Now completes a copy of
 * it, or of the current state when none is stored, with the changed record.
 */
#include "replay/end_watch.h"

namespace skorvane::replay {

void EndWatch::Ended(const MatchEnded& ended) {
  if (seen_ || ended.how == MatchEnd::CutByStart) return;
  seen_ = Outcome{.end = ended.how,
                  .playerScore = ended.playerScore,
                  .opponentScore = ended.opponentScore,
                  .timeLeft = ended.timeLeft,
                  .record = std::nullopt};
}

Outcome EndWatch::Now(const MatchController& match, const Records& before,
                      const RecordBook& records) const {
  Outcome outcome = seen_.value_or(Outcome{.end = MatchEnd::CutByStart,
                                           .playerScore = match.State().PlayerScore,
                                           .opponentScore = match.State().OpponentScore,
                                           .timeLeft = match.TimeLeftText(),
                                           .record = std::nullopt});
  for (int level = 0; level < LevelCount; ++level) {
    std::string text = records.Text(level);
    // Levels are searched upwards from 0 and the first changed text is taken; with no change the
    // record stays empty.
    if (text != before[level]) {
      outcome.record = std::move(text);
      break;
    }
  }
  return outcome;
}

}  // namespace skorvane::replay

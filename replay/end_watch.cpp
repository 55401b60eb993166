/*
 * Works out how a match ended from the texts of the boxes shown during it. BoxShown freezes the
 * first ending it recognises; Now returns that one, or the state at the time of the call when none
 * was seen, and adds the record. Clear has to come between matches, or the earlier ending would
 * stand for the next one too.
 */
#include "replay/end_watch.h"

#include "match/messages.h"

namespace skorvane::replay {

void EndWatch::BoxShown(std::string_view text, const MatchController& match) {
  if (seen_) return;
  std::optional<MatchEnd> end;
  switch (ResultMessageOf(text)) {
    case ResultMessage::Win:
      end = MatchEnd::Win;
      break;
    case ResultMessage::Defeat:
      end = MatchEnd::Defeat;
      break;
    case ResultMessage::TimeUp:
      end = MatchEnd::TimeUp;
      break;
    case ResultMessage::None:
      if (text == LevelChangeMessage) end = MatchEnd::CutByLevel;
      break;
  }
  if (!end) return;
  seen_ = Outcome{.end = *end,
                  .playerScore = match.State().PlayerScore,
                  .opponentScore = match.State().OpponentScore,
                  .timeLeft = match.TimeLeftText(),
                  .record = std::nullopt};
}

Outcome EndWatch::Now(const MatchController& match, const Records& before,
                      const RecordBook& records) const {
  Outcome outcome = seen_.value_or(Outcome{.end = MatchEnd::CutByStart,
                                           .playerScore = match.State().PlayerScore,
                                           .opponentScore = match.State().OpponentScore,
                                           .timeLeft = match.TimeLeftText(),
                                           .record = std::nullopt});
  // Records are compared here and not in BoxShown, since a text can still change after the result
  // box has opened. The lowest level that differs is taken.
  for (std::int16_t level = 0; level < LevelCount; ++level) {
    std::string text = records.Text(level);
    if (text != before[level]) {
      outcome.record = std::move(text);
      break;
    }
  }
  return outcome;
}

}  // namespace skorvane::replay

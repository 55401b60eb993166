#include "records/stored_record_book.h"

namespace skorvane {
namespace {

// Levels outside 0..5 never reach here from the game; they read as no record
// and are not stored, rather than touch memory they do not own.
bool IsLevel(std::int16_t level) { return level >= 0 && level < LevelCount; }

}  // namespace

std::string StoredRecordBook::Text(std::int16_t level) const {
  return IsLevel(level) ? records_[level] : std::string(NoRecordText);
}

void StoredRecordBook::SetText(std::int16_t level, std::string text) {
  if (IsLevel(level)) records_[level] = std::move(text);
}

bool StoredRecordBook::IsBetter(std::int16_t level, std::int16_t goalsFor,
                                std::int16_t goalsAgainst, std::string_view timeText) const {
  if (!IsLevel(level)) return false;
  return RecordIsBetter(records_, level, goalsFor, goalsAgainst, timeText);
}

std::string StoredRecordBook::Format(std::int16_t goalsFor, std::int16_t goalsAgainst,
                                     std::string_view timeText) const {
  return FormatRecord(goalsFor, goalsAgainst, timeText);
}

}  // namespace skorvane

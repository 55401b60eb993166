#include "records/stored_record_book.h"

namespace skorvane {
namespace {

// Levels outside 0..5 never reach here from the game; they read as no record
// and are not stored, rather than touch memory they do not own.
bool IsLevel(int level) { return level >= 0 && level < LevelCount; }

}  // namespace

std::string StoredRecordBook::Text(int level) const {
  return IsLevel(level) ? records_[level] : std::string(NoRecordText);
}

void StoredRecordBook::SetText(int level, std::string text) {
  if (IsLevel(level)) records_[level] = std::move(text);
}

bool StoredRecordBook::IsBetter(int level, int goalsFor, int goalsAgainst,
                                std::string_view timeText) const {
  if (!IsLevel(level)) return false;
  return RecordIsBetter(records_, level, goalsFor, goalsAgainst, timeText);
}

std::string StoredRecordBook::Format(int goalsFor, int goalsAgainst,
                                     std::string_view timeText) const {
  return FormatRecord(goalsFor, goalsAgainst, timeText);
}

}  // namespace skorvane

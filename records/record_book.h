#pragma once
// What the goal handler needs of the per-level records: the stored text of a
// level, its replacement, the better-result test, the record format and the
// save of all six; and what the name entry does with them.

#include <string>
#include <string_view>

#include "records/records_store.h"

namespace skorvane {

class RecordBook {
 public:
  virtual ~RecordBook() = default;
  // The stored text of a level 0..5: "NO RECORD" or a record.
  virtual std::string Text(int level) const = 0;
  virtual void SetText(int level, std::string text) = 0;
  // Whether a win by goalsFor to goalsAgainst with timeText ("m:ss") left
  // beats the level's stored record.
  virtual bool IsBetter(int level, int goalsFor, int goalsAgainst,
                        std::string_view timeText) const = 0;
  // The record text without the name, e.g. "7-3  1:23".
  virtual std::string Format(int goalsFor, int goalsAgainst, std::string_view timeText) const = 0;
  // Writes all six records to the records file.
  virtual void Save() = 0;

  // The name entry's OK: the level's new record takes the player's name as
  // typed, and all six are saved.
  void AddName(int level, std::string_view name) {
    SetText(level, NamedRecord(Text(level), name));
    Save();
  }
};

}  // namespace skorvane

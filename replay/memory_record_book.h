#pragma once
// The records as a replayed match sees them, kept in memory only: the
// records file is never touched.

#include <string>
#include <string_view>
#include <utility>

#include "records/record_book.h"
#include "records/records_store.h"

namespace skorvane::replay {

class MemoryRecordBook final : public RecordBook {
 public:
  explicit MemoryRecordBook(const Records& records) : records_(records) {}
  std::string Text(int level) const override { return records_[level]; }
  void SetText(int level, std::string text) override { records_[level] = std::move(text); }
  bool IsBetter(int level, int goalsFor, int goalsAgainst,
                std::string_view timeText) const override {
    return RecordIsBetter(records_, level, goalsFor, goalsAgainst, timeText);
  }
  std::string Format(int goalsFor, int goalsAgainst, std::string_view timeText) const override {
    return FormatRecord(goalsFor, goalsAgainst, timeText);
  }
  void Save() override {}
  const Records& All() const { return records_; }

 private:
  Records records_;
};

}  // namespace skorvane::replay

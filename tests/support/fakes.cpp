/*
 * Answers record queries from six in-memory texts and a preset flag, logging changes, comparisons
 * and saves in call order, while reads and formatting leave no log entry.
 */
#include "tests/support/fakes.h"

#include <stdexcept>

namespace skorvane::testing {

namespace {
// Throws for a level outside 0 to 5, before the cast could turn -1 into a huge index.
std::size_t Index(int level) {
  if (level < 0 || level > 5) throw std::out_of_range("level " + std::to_string(level));
  return static_cast<std::size_t>(level);
}
}  // namespace

std::string FakeRecordBook::Text(int level) const { return texts[Index(level)]; }

void FakeRecordBook::SetText(int level, std::string text) {
  // Logged before the move below, which leaves text unspecified.
  log_.push_back("set " + std::to_string(level) + " " + text);
  texts[Index(level)] = std::move(text);
}

bool FakeRecordBook::IsBetter(int level, int goalsFor, int goalsAgainst,
                              std::string_view timeText) const {
  log_.push_back("is better " + std::to_string(level) + " " + std::to_string(goalsFor) + "-" +
                 std::to_string(goalsAgainst) + " " + std::string(timeText));
  return better;
}

std::string FakeRecordBook::Format(int goalsFor, int goalsAgainst,
                                   std::string_view timeText) const {
  return std::to_string(goalsFor) + "-" + std::to_string(goalsAgainst) + "  " +
         std::string(timeText);
}

void FakeRecordBook::Save() {
  log_.push_back("save");
  // Stores a copy, so later SetText calls leave earlier snapshots unchanged.
  saved.push_back(texts);
}

}  // namespace skorvane::testing

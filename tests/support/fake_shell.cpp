/*
 * Stands in for the shell around a match and writes each window and records request, reads of a
 * record's text and formatting aside, into one shared log, so a test can check their order. An
 * opening box or window logs itself, runs its callback and then, name entry excepted, lets virtual
 * time pass before the caller gets control back. Labels keep their own history of texts instead.
 */
#include "support/fake_shell.h"

#include <stdexcept>

namespace skorvane::testing {

void FakeLabel::SetText(std::string_view t) {
  text = std::string(t);
  texts.push_back(text);
}

void FakeMessageBoxes::Show(std::string_view text) {
  shown.emplace_back(text);
  log_.push_back("box " + std::string(text));
  if (onOpen) onOpen(text);
  dwell.Pass();
}

void FakeModalWindows::OpenNameEntry() {
  log_.push_back("name entry");
  if (onNameEntry) onNameEntry();
}

void FakeModalWindows::OpenRecords() {
  log_.push_back("records window");
  if (onRecords) onRecords();
  recordsDwell.Pass();
}

void FakeModalWindows::OpenAbout() {
  log_.push_back("about");
  if (onAbout) onAbout();
  aboutDwell.Pass();
}

namespace {
std::size_t Index(std::int16_t level) {
  // The range check has to come first: a negative level cast to size_t would become a huge index.
  if (level < 0 || level > 5) throw std::out_of_range("level " + std::to_string(level));
  return static_cast<std::size_t>(level);
}
}  // namespace

std::string FakeRecordBook::Text(std::int16_t level) const { return texts[Index(level)]; }

void FakeRecordBook::SetText(std::int16_t level, std::string text) {
  // Built before the move below empties the text; a level out of range still leaves this line in
  // the log before the throw.
  log_.push_back("set " + std::to_string(level) + " " + text);
  texts[Index(level)] = std::move(text);
}

bool FakeRecordBook::IsBetter(std::int16_t level, std::int16_t goalsFor, std::int16_t goalsAgainst,
                              std::string_view timeText) const {
  log_.push_back("is better " + std::to_string(level) + " " + std::to_string(goalsFor) + "-" +
                 std::to_string(goalsAgainst) + " " + std::string(timeText));
  return better;
}

std::string FakeRecordBook::Format(std::int16_t goalsFor, std::int16_t goalsAgainst, std::string_view timeText) const {
  return std::to_string(goalsFor) + "-" + std::to_string(goalsAgainst) + "  " + std::string(timeText);
}

void FakeRecordBook::Save() {
  log_.push_back("save");
  saved.push_back(texts);
}

}  // namespace skorvane::testing

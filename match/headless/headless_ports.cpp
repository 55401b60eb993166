/*
 * Answers a match's boxes, windows and record files without a screen or disk. A box or window is
 * logged if there is a log, then runs its hook; some also let virtual time pass before the match
 * goes on. Files are byte strings by path, and an open handle leads to its path.
 */
#include "match/headless/headless_ports.h"

namespace skorvane::headless {

void HeadlessLabel::SetText(std::string_view t) {
  text = std::string(t);
  if (keepTexts) texts.push_back(text);
}

void HeadlessMessageBoxes::Show(std::string_view text) {
  if (log_ != nullptr) {
    shown.emplace_back(text);
    log_->push_back("box " + std::string(text));
  }
  // The hook runs ahead of the dwell, so it sees the match before virtual time moves on.
  if (onOpen) onOpen(text);
  dwell.Pass();
}

void HeadlessShell::OpenNameEntry() {
  Note("name entry");
  if (onNameEntry) onNameEntry();
}

void HeadlessShell::OpenRecords() {
  Note("records window");
  if (onRecords) onRecords();
  recordsDwell.Pass();
}

void HeadlessShell::OpenAbout() {
  Note("about");
  if (onAbout) onAbout();
  aboutDwell.Pass();
}

void HeadlessShell::OpenHelp() {
  Note("help");
  if (onHelp) onHelp();
}

ReadStatus MemoryFiles::ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const auto found = files_.find(path);
  if (found == files_.end()) return ReadStatus::Missing;
  // A file of exactly the limit is still read; a larger one leaves bytes empty.
  if (found->second.size() > limit) return ReadStatus::TooLarge;
  bytes = found->second;
  return ReadStatus::Read;
}

int MemoryFiles::CreateTempBeside(const std::string& target, std::string& tempPath) {
  tempPath = target + ".tmp" + std::to_string(++tempCounter_);
  files_[tempPath].clear();
  open_[nextHandle_] = tempPath;
  return nextHandle_++;
}

bool MemoryFiles::WriteAll(int handle, std::string_view bytes) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return false;
  files_[found->second].append(bytes);
  return true;
}

bool MemoryFiles::Close(int handle) { return open_.erase(handle) == 1; }

bool MemoryFiles::Rename(const std::string& from, const std::string& to) {
  const auto found = files_.find(from);
  if (found == files_.end()) return false;
  // Taken out before the target is written, so renaming a path to itself keeps its bytes. An
  // existing target is replaced.
  std::string bytes = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(bytes);
  return true;
}

std::string MemoryFiles::Contents(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? std::string() : found->second;
}

}  // namespace skorvane::headless

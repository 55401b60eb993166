/*
 * Answers the name entry without a window and keeps files in memory. A file is written through a
 * handle to a temporary path, then renamed over its target.
 */
#include "headless/quiet_ports.h"

#include "records/records_store.h"

namespace skorvane::headless {

// Without a level callback the name is entered for level 0.
void QuietWindows::OpenNameEntry() {
  ++nameEntries_;
  const std::int16_t level = level_ ? level_() : 0;
  book_.AddName(level, name_);
}

ReadStatus MemoryFiles::ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const auto found = files_.find(path);
  if (found == files_.end()) return ReadStatus::Missing;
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

// Bytes are appended to whatever path the handle was opened on, so finish writing before Rename: a
// later write would create the temporary file again.
bool MemoryFiles::WriteAll(int handle, std::string_view bytes) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return false;
  files_[found->second].append(bytes);
  return true;
}

// Closing an unknown or already closed handle returns false.
bool MemoryFiles::Close(int handle) { return open_.erase(handle) == 1; }

bool MemoryFiles::Rename(const std::string& from, const std::string& to) {
  const auto found = files_.find(from);
  if (found == files_.end()) return false;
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

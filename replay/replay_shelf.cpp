#include "replay/replay_shelf.h"

#include <cstdio>
#include "records/printable_text.h"
#include "records/records_store.h"

#include "records/safe_save.h"

namespace skorvane::replay {

ReplayShelf::ReplayShelf(std::string recordsFolder, FileAccess& files)
    : folder_(recordsFolder.empty() ? std::string()
                                    : AppFilePath(recordsFolder, ReplaysFolderName)),
      files_(files) {}

std::string ReplayShelf::Folder() const { return folder_; }

std::string ReplayShelf::LastPath() const {
  return folder_.empty() ? std::string() : AppFilePath(folder_, LastReplayName);
}

std::string ReplayShelf::RecordPath(std::int16_t level) const {
  return folder_.empty() ? std::string()
                         : AppFilePath(folder_, "level" + std::to_string(level) + ".replay");
}

void ReplayShelf::Keep(const Replay& replay) {
  if (folder_.empty() || !files_.KeepsFiles()) return;
  const std::string text = WriteReplayText(replay);
  if (!files_.MakeFolders(folder_)) {
    std::fprintf(stderr, "skorvane: the replay is not kept: the folder %s cannot be made\n",
                 Printable(folder_).c_str());
    return;
  }
  Write(LastPath(), text, "the last match's replay");
  if (replay.claim.record) Write(RecordPath(replay.start.match.Level), text, "the record's replay");
}

void ReplayShelf::Write(const std::string& path, const std::string& text, const char* what) {
  ReportUnsaved(what, path, ReplaceFileSafely(files_, path, text));
}

ReadResult ReplayShelf::Load(const std::string& path) const {
  ReadResult result;
  std::string bytes;
  switch (files_.ReadWhole(path, MaxReplayBytes, bytes)) {
    case ReadStatus::Read:
      return ReadReplayText(bytes);
    case ReadStatus::Missing:
      result.error = "there is no replay " + path;
      return result;
    case ReadStatus::TooLarge:
      result.error = path + " is too large to be a replay";
      return result;
    case ReadStatus::Failed:
      break;
  }
  result.error = path + " cannot be read";
  return result;
}

}  // namespace skorvane::replay

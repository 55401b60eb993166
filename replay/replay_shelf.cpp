/*
 * Keeps finished matches as replay files and reads them back. Keep turns a match into text once
 * and writes that same text as the last match, as the level's record when one was set, and into
 * the history. The paths it writes to are built from folder_, and an empty folder_ gives empty
 * paths and turns saving off. Tidy clears what interrupted saves left, relying on Load and
 * LastSide to tell whether the file a spare copy belongs to still reads whole.
 */
#include "replay/replay_shelf.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "records/printable_text.h"
#include "records/records_store.h"
#include "records/safe_save.h"
#include "sim/levels.h"

namespace skorvane::replay {

// history_ is built from the member folder_, so folder_ has to stay declared before it: members
// are initialised in the order of their declaration.
ReplayShelf::ReplayShelf(const std::string& recordsFolder, FileAccess& files)
    : folder_(recordsFolder.empty() ? std::string()
                                    : AppFilePath(recordsFolder, ReplaysFolderName)),
      files_(files),
      history_(folder_, files) {}

std::string ReplayShelf::Folder() const { return folder_; }

std::string ReplayShelf::LastPath() const {
  return folder_.empty() ? std::string() : AppFilePath(folder_, LastReplayName);
}

std::string ReplayShelf::LastSidePath() const {
  return folder_.empty() ? std::string() : AppFilePath(folder_, LastSideName);
}

namespace {

constexpr std::string_view HostSide = "host\n";
constexpr std::string_view GuestSide = "guest\n";

}  // namespace

std::string ReplayShelf::RecordPath(int level) const {
  return folder_.empty() ? std::string()
                         : AppFilePath(folder_, "level" + std::to_string(level) + ".replay");
}

// refusalSaid_ lasts as long as the shelf, so the first refusal prints the line and later ones
// return false silently.
bool ReplayShelf::FolderIsOwn() {
  if (files_.IsOwnFolder(folder_)) return true;
  if (!refusalSaid_) {
    std::fprintf(stderr,
                 "skorvane: no replay is kept: %s is not a folder of this user's own (a link, or "
                 "another user's folder)\n",
                 Printable(folder_).c_str());
    refusalSaid_ = true;
  }
  return false;
}

void ReplayShelf::Keep(const Replay& replay, std::optional<PlayedSide> side) {
  if (folder_.empty() || !files_.MaySave()) return;
  const std::string text = WriteReplayText(replay);
  if (!files_.MakeFolders(folder_)) {
    std::fprintf(stderr, "skorvane: the replay is not kept: the folder %s cannot be made\n",
                 Printable(folder_).c_str());
    return;
  }
  // This comes after MakeFolders because a first save has to create the folder before its
  // ownership can be judged.
  if (!FolderIsOwn()) return;
  // The side of the match before goes first, the new one's after its match:
  // a side file never stands beside another match than its own.
  files_.Remove(LastSidePath());
  Write(LastPath(), text, "the last match's replay");
  if (replay.network && side) {
    Write(LastSidePath(), std::string(*side == PlayedSide::Host ? HostSide : GuestSide),
          "the last match's side");
  }
  if (replay.claim.record) Write(RecordPath(replay.start.match.Level), text, "the record's replay");
  // A limit of 0 turns the history off. Trim comes after the write, so the new file is already
  // there when the limit is applied.
  if (history_.Keep() > 0) {
    const std::string name = history_.NewName(clock_ ? clock_() : HistoryStampNow());
    Write(history_.PathOf(name), text, "the match's replay in the history");
    history_.Trim();
  }
}

void ReplayShelf::Write(const std::string& path, const std::string& text, const char* what) {
  ReportUnsaved(what, path, ReplaceFileSafely(files_, path, text));
}

void ReplayShelf::Tidy() {
  if (folder_.empty() || !files_.MaySave() || !files_.IsOwnFolder(folder_)) return;
  history_.Tidy();
  files_.RemoveStrayTemps(LastSidePath());
  if (LastSide()) {
    for (const std::string& copy : files_.StrayKeepCopies(LastSidePath())) files_.Remove(copy);
  }
  std::vector<std::string> paths{LastPath()};
  for (int level = 0; level < LevelCount; ++level) paths.push_back(RecordPath(level));
  for (const std::string& path : paths) {
    files_.RemoveStrayTemps(path);
    const std::vector<std::string> copies = files_.StrayKeepCopies(path);
    // The replay is parsed in full only when there are copies to decide about. If it does not
    // load, the copies stay.
    if (!copies.empty() && Load(path).ok) {
      for (const std::string& copy : copies) files_.Remove(copy);
    }
  }
}

std::optional<PlayedSide> ReplayShelf::LastSide() const {
  if (folder_.empty()) return std::nullopt;
  std::string bytes;
  // The limit is 6 bytes, the length of "guest\n", and "host\n" takes 5. Any other content gives
  // no side.
  if (files_.ReadWhole(LastSidePath(), GuestSide.size(), bytes) != ReadStatus::Read)
    return std::nullopt;
  if (bytes == HostSide) return PlayedSide::Host;
  if (bytes == GuestSide) return PlayedSide::Guest;
  return std::nullopt;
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
  const std::string why = files_.WhyUnreadable(path);
  result.error = path + " cannot be read" + (why.empty() ? std::string() : ": " + why);
  return result;
}

}  // namespace skorvane::replay

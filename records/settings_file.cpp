/*
 * Reads and writes single settings in an INI file, going back to the disk on each call instead of
 * holding the text in memory. A non-empty folder_ marks settings that share the records file, and
 * their writes go through EditRecordsFile. Otherwise path_ is a file of its own, and while it is
 * missing Get, Write and TakeOver draw on TakenOver for the former values.
 */
#include "records/settings_file.h"

#include "records/ini_file.h"

namespace skorvane {
namespace {

// "/a/b.ini" gives "/a" and "b.ini" gives "."; "/b.ini" needs the case of its own, since cutting
// before the slash would leave an empty name instead of the root.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// The last argument only selects the private constructor. That one leaves folder_ empty, which is
// how Write knows the file is not the records file.
SettingsFile SettingsFile::OfTheirOwn(std::string path, FileAccess& files, FormerSettings former) {
  return SettingsFile(std::move(path), files, std::move(former), true);
}

// Only keys that have a value are copied, and an unreadable former file gives the same empty text
// as one without them; TakeOver takes empty text to mean there is nothing to write.
IniText SettingsFile::TakenOver() const {
  IniText taken;
  std::string bytes;
  if (former_.path.empty()) return taken;
  if (files_.ReadWhole(former_.path, MaxRecordsFileBytes, bytes) != ReadStatus::Read) return taken;
  const IniText former(std::move(bytes));
  for (const std::string& key : former_.keys) {
    if (const auto value = former.Get(former_.section, key))
      taken.Set(former_.section, key, *value);
  }
  return taken;
}

std::optional<std::string> SettingsFile::Get(std::string_view section, std::string_view key) const {
  std::string bytes;
  const ReadStatus status = files_.ReadWhole(path_, MaxRecordsFileBytes, bytes);
  if (status == ReadStatus::Read) return IniText(std::move(bytes)).Get(section, key);
  // Only a missing file falls back to the former one. A file that is there but unreadable gives
  // nothing, as the former values may be out of date by then.
  if (status != ReadStatus::Missing || former_.path.empty()) return std::nullopt;
  return TakenOver().Get(section, key);
}

std::string SettingsFile::WhyUnreadable() const {
  std::string bytes;
  switch (files_.ReadWhole(path_, MaxRecordsFileBytes, bytes)) {
    case ReadStatus::Read:
    case ReadStatus::Missing:
      return {};
    case ReadStatus::TooLarge:
      return "it is larger than a settings file can be";
    case ReadStatus::Failed:
      break;
  }
  // An empty answer would tell the caller that the file is readable, so general words stand in
  // when no reason is given.
  const std::string why = files_.WhyUnreadable(path_);
  return why.empty() ? std::string("it cannot be read") : why;
}

SaveResult SettingsFile::TakeOver() {
  if (former_.path.empty()) return SaveResult::Saved;
  std::string bytes;
  switch (files_.ReadWhole(path_, MaxRecordsFileBytes, bytes)) {
    case ReadStatus::Missing:
      break;
    case ReadStatus::Read:
      return SaveResult::Saved;  // taken over already
    case ReadStatus::TooLarge:
    case ReadStatus::Failed:
      return SaveResult::OldFileUnreadable;  // left alone, and said at start-up
  }
  const IniText taken = TakenOver();
  if (taken.Text().empty()) return SaveResult::Saved;
  // Asked before the folder is made, so that a run that keeps nothing leaves no empty folder
  // behind.
  if (!files_.MaySave()) return SaveResult::NotKept;
  files_.MakeFolders(FolderOf(path_));
  const SaveResult result = ReplaceFileSafely(files_, path_, taken.Text());
  ReportUnsaved("settings", path_, result);
  return result;
}

SaveResult SettingsFile::Set(std::string_view section, std::string_view key,
                             std::string_view value) {
  const SaveResult result = Write(section, key, value);
  ReportUnsaved("settings", path_, result);
  return result;
}

SaveResult SettingsFile::Write(std::string_view section, std::string_view key,
                               std::string_view value) {
  if (!files_.MaySave()) return SaveResult::NotKept;
  if (!folder_.empty()) {
    // In the records file: edited as the records are.
    if (making_ == RecordsFolder::MadeOnFirstSave) files_.MakeFolders(folder_);
    return EditRecordsFile(folder_, files_,
                           [&](IniText& ini) { return ini.Set(section, key, value); });
  }
  files_.MakeFolders(FolderOf(path_));
  std::string bytes;
  const ReadStatus status = files_.ReadWhole(path_, MaxRecordsFileBytes, bytes);
  // Rewriting a file that could not be read would lose whatever it holds.
  if (status != ReadStatus::Read && status != ReadStatus::Missing) {
    return SaveResult::OldFileUnreadable;
  }
  // A missing file starts from the former values and the new one is set on top: with A=1 and B=2
  // taken over, setting B to 3 writes A=1 and B=3.
  IniText ini = status == ReadStatus::Missing ? TakenOver() : IniText(std::move(bytes));
  if (!ini.Set(section, key, value)) return SaveResult::WriteFailed;
  return ReplaceFileSafely(files_, path_, ini.Text());
}

}  // namespace skorvane

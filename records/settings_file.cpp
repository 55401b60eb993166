#include "records/settings_file.h"

#include "records/ini_file.h"

namespace skorvane {

std::optional<std::string> SettingsFile::Get(std::string_view section, std::string_view key) const {
  std::string bytes;
  if (files_.ReadWhole(AppFilePath(folder_, RecordsFileName), MaxRecordsFileBytes, bytes) !=
      ReadStatus::Read) {
    return std::nullopt;
  }
  return IniText(std::move(bytes)).Get(section, key);
}

SaveResult SettingsFile::Set(std::string_view section, std::string_view key,
                             std::string_view value) {
  const SaveResult result = Write(section, key, value);
  ReportUnsaved("settings", AppFilePath(folder_, RecordsFileName), result);
  return result;
}

SaveResult SettingsFile::Write(std::string_view section, std::string_view key,
                               std::string_view value) {
  if (making_ == RecordsFolder::MadeOnFirstSave) files_.MakeFolders(folder_);
  const std::string path = AppFilePath(folder_, RecordsFileName);
  std::string bytes;
  const ReadStatus status = files_.ReadWhole(path, MaxRecordsFileBytes, bytes);
  if (status != ReadStatus::Read && status != ReadStatus::Missing) {
    // Rewriting a file we could not read would lose the records in it.
    return SaveResult::OldFileUnreadable;
  }
  IniText ini(std::move(bytes));
  if (!ini.Set(section, key, value)) return SaveResult::WriteFailed;
  return ReplaceFileSafely(files_, path, ini.Text());
}

}  // namespace skorvane

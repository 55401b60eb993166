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
  if (!files_.MaySave()) return SaveResult::NotKept;
  if (making_ == RecordsFolder::MadeOnFirstSave) files_.MakeFolders(folder_);
  return EditRecordsFile(folder_, files_,
                         [&](IniText& ini) { return ini.Set(section, key, value); });
}

}  // namespace skorvane

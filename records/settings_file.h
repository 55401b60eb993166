#pragma once
// The game's other settings, kept in sections of their own in the records
// file SKORVANE.INI: read when asked, and written one value at a time by the
// same safe replace as the records, so that a setting never costs a record
// and a record never costs a setting.

#include <optional>
#include <string>
#include <string_view>

#include "records/file_access.h"
#include "records/records_store.h"
#include "records/safe_save.h"

namespace skorvane {

class SettingsFile {
 public:
  // `folder` holds SKORVANE.INI, as for the records; `files` must outlive this.
  SettingsFile(std::string folder, FileAccess& files,
               RecordsFolder making = RecordsFolder::Existing)
      : folder_(std::move(folder)), files_(files), making_(making) {}

  // The value of `key` in `section` as the file holds it now, blanks around it
  // removed; nothing when the file, the section or the key is missing, or the
  // file cannot be read.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Sets the one value, creating the file, section or key when missing and
  // keeping every other byte of the file. A file that could not be read is
  // left alone, as is one this user may not write; a value not saved is said
  // on standard error.
  SaveResult Set(std::string_view section, std::string_view key, std::string_view value);

 private:
  SaveResult Write(std::string_view section, std::string_view key, std::string_view value);

  std::string folder_;
  FileAccess& files_;
  RecordsFolder making_;
};

}  // namespace skorvane

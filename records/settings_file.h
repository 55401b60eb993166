#pragma once
// The game's other settings (the zoom, the View switches): read when asked,
// and written one value at a time by the same safe replace as the records.
//
// Two homes: the records file SKORVANE.INI itself, in sections of its own (the
// game run from its program folder), so that a setting never costs a record
// and a record never costs a setting; or a settings file of their own (the
// installed game's, in the player's config folder). A file of their own that
// does not exist yet takes over the values the records file held: they are
// read from it, and the first save writes them into the new file with the
// value saved. The records file is only ever read for that, never written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/file_access.h"
#include "records/records_store.h"
#include "records/safe_save.h"

namespace skorvane {

// The settings a settings file of their own takes over, and where they were.
struct FormerSettings {
  std::string path;               // the file that held them (the records file); empty: none
  std::string section;            // their section there and in the new file
  std::vector<std::string> keys;  // the keys taken over
};

class SettingsFile {
 public:
  // In SKORVANE.INI in `folder`, beside the records; `files` must outlive this.
  SettingsFile(std::string folder, FileAccess& files,
               RecordsFolder making = RecordsFolder::Existing)
      : path_(AppFilePath(folder, RecordsFileName)),
        folder_(std::move(folder)),
        files_(files),
        making_(making) {}

  // In a file of their own at `path` (its folder made, private, by the first
  // save), taking over `former` while it does not exist.
  static SettingsFile OfTheirOwn(std::string path, FileAccess& files, FormerSettings former);

  // The value of `key` in `section` as the file holds it now, blanks around it
  // removed; nothing when the file, the section or the key is missing, or the
  // file cannot be read. A file of their own that is missing gives what the
  // former file holds for the keys it takes over.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Sets the one value, creating the file, section or key when missing and
  // keeping every other byte of the file. A file that could not be read is
  // left alone, as is one this user may not write; a value not saved is said
  // on standard error.
  SaveResult Set(std::string_view section, std::string_view key, std::string_view value);

  // For a file of their own that is not there yet: writes it with the values
  // the former file holds, when it holds any. Saved when there was nothing to
  // do; OldFileUnreadable, unsaid, for a file that is there but cannot be read
  // (see WhyUnreadable). A file not made is said on standard error, and the
  // values are still read from the former file while it is not there.
  SaveResult TakeOver();

  // Why the file is there but cannot be read (too large, not a file, no
  // permission), in a few words; empty when it can be read or is missing.
  std::string WhyUnreadable() const;

  // The file the settings are read from and written to.
  const std::string& Path() const { return path_; }

 private:
  SettingsFile(std::string path, FileAccess& files, FormerSettings former, bool)
      : path_(std::move(path)), files_(files), former_(std::move(former)) {}

  SaveResult Write(std::string_view section, std::string_view key, std::string_view value);
  // The settings taken over from the former file, as the start of a new file.
  IniText TakenOver() const;

  std::string path_;
  std::string folder_;  // the records' folder, for settings in the records file; else empty
  FileAccess& files_;
  RecordsFolder making_ = RecordsFolder::MadeOnFirstSave;
  FormerSettings former_;
};

}  // namespace skorvane

#pragma once
// Replacing a file's contents so that a failure or a crash at any moment
// leaves either the old contents or the new ones whole, never a mixture or a
// truncated file: the new bytes go to a temporary file in the same folder,
// are flushed to the disk, and the temporary file is then renamed over the
// old one in one step. On a failure the temporary file is removed and the old
// file is untouched. (A crash itself can leave a stray temporary file behind;
// the records file is whole either way.)
//
// The replace changes nothing an in-place write would not: it is refused when
// this user could not write the existing file, the new file keeps the old
// one's permission bits, and a symbolic link is written through -- the new
// file takes the place of the link's target, in the target's folder, and the
// link stays a link.

#include <string>
#include <string_view>

#include "records/file_access.h"

namespace skorvane {

enum class SaveResult {
  Saved,
  OldFileUnreadable,  // the file exists but could not be read; left alone
  TempCreateFailed,
  WriteFailed,
  FlushFailed,
  CloseFailed,
  RenameFailed,
  NotWritable,  // this user may not write the existing file; left alone
};

SaveResult ReplaceFileSafely(FileAccess& files, const std::string& path, std::string_view bytes);

}  // namespace skorvane

#pragma once
// Replacing a file's contents so that a failure or a crash at any moment
// leaves either the old contents or the new ones whole, never a mixture or a
// truncated file, and changes nothing an in-place write would not.
//
// Normally the new bytes go to a temporary file in the same folder, are
// flushed to the disk, and the temporary file is then renamed over the old
// one in one step; the new file keeps the old one's permission bits (and its
// owner and group, which this user may give it). On a failure the temporary
// file is removed and the old file is untouched. (A crash itself can leave a
// stray temporary file behind; the file is whole either way.)
//
// Where a rename would not be the in-place write it stands in for -- the file
// has other names (hard links) that would keep the old bytes, an owner or
// group this user cannot give a new file, or sits in a folder this user may
// not write (a link's target) -- the file is written in place: a copy of its
// old bytes is made first, beside it or else beside the path asked for (KeepMark
// in its name), and removed once the new bytes are whole and flushed; a failed
// write puts the old bytes back. A crash in the middle leaves that copy.
//
// A save is refused when this user could not write the existing file, and a
// symbolic link is written through: the link stays a link -- unless it is
// another user's link, which a save never follows (ForeignLink). Before it
// starts, a save asks the files whether saves may go on (MaySave).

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
  NotWritable,     // this user may not write the existing file; left alone
  KeepCopyFailed,  // an in-place write found nowhere to keep the old bytes; left alone
  NotKept,         // the files of this run keep nothing (UnwritableFiles), or no longer
  ForeignLink,     // the way to the file passes another user's symbolic link; left alone
  ReadOnlyMount,   // the file (or its folder) is on a file system mounted read-only
};

// A few words on the result, for a message: "saved", "the old file could not be read", ...
std::string_view SaveResultText(SaveResult result);

SaveResult ReplaceFileSafely(FileAccess& files, const std::string& path, std::string_view bytes);

// A save that did not happen is never dropped unsaid: one line on standard
// error naming what was not saved, the file and why. Nothing for Saved, nor
// for NotKept, which the game has told the player of already.
void ReportUnsaved(std::string_view what, std::string_view path, SaveResult result);

}  // namespace skorvane

/*
 * Replaces a file by one of two routes: renaming a finished temporary file over it, or writing
 * into the file itself with a copy of its old bytes kept meanwhile. ReplaceFileSafely chooses the
 * route once the permission checks have passed, and WriteInPlace uses Overwrite both for the new
 * bytes and for putting the old ones back. The order of the steps matters: a copy or temporary
 * file is written, flushed and closed before the target is touched. Failures come back as a
 * SaveResult, which ReportUnsaved turns into a message.
 */
#include "records/safe_save.h"

#include <cstdio>

#include "records/printable_text.h"

namespace skorvane {
namespace {

// More than any records file holds; an in-place write keeps a copy of this much.
constexpr std::size_t MaxInPlaceBytes = std::size_t{16} * 1024 * 1024;

// Writes `bytes` as the whole of the existing file at `target`.
SaveResult Overwrite(FileAccess& files, const std::string& target, std::string_view bytes) {
  const int handle = files.OpenInPlace(target);
  if (handle < 0) return SaveResult::WriteFailed;
  SaveResult result = SaveResult::Saved;
  // Truncate cuts off the tail a longer old file would leave: with 100 old bytes and 60 new ones,
  // bytes 60 to 99 go.
  if (!files.WriteAll(handle, bytes) || !files.Truncate(handle, bytes.size())) {
    result = SaveResult::WriteFailed;
  } else if (!files.Flush(handle)) {
    result = SaveResult::FlushFailed;
  }
  // Close stands first in the condition so that it runs after a failure too; its own failure
  // counts only when nothing failed earlier, so the first cause is the one returned.
  if (!files.Close(handle) && result == SaveResult::Saved) result = SaveResult::CloseFailed;
  return result;
}

// The in-place write: the old bytes kept in a copy until the new ones are whole.
SaveResult WriteInPlace(FileAccess& files, const std::string& path, const std::string& target,
                        std::string_view bytes) {
  std::string old;
  // The old bytes must be in memory before the target is opened for writing, since both the copy
  // and the putting back are made from them.
  if (files.ReadWhole(target, MaxInPlaceBytes, old) != ReadStatus::Read) {
    return SaveResult::OldFileUnreadable;
  }
  std::string keep;
  int handle = files.CreateKeepBeside(target, keep);
  // The target's own folder may refuse new files when it was reached through a link, so the folder
  // of the path asked for is tried next; with equal paths that would repeat the first try.
  if (handle < 0 && path != target) handle = files.CreateKeepBeside(path, keep);
  if (handle < 0) return SaveResult::KeepCopyFailed;
  // The copy is flushed before the target changes, or a crash could find the target half written
  // and the copy not yet on the disk.
  const bool kept = files.WriteAll(handle, old) && files.Flush(handle);
  if (!files.Close(handle) || !kept) {
    files.Remove(keep);
    return SaveResult::KeepCopyFailed;
  }
  const SaveResult result = Overwrite(files, target, bytes);
  // The second Overwrite runs only when the first failed. Either way the target is whole again and
  // the copy can go, but the result returned is still that of the first, so a restored file is
  // reported as not saved.
  if (result == SaveResult::Saved || Overwrite(files, target, old) == SaveResult::Saved) {
    files.Remove(keep);
    return result;
  }
  // Neither write succeeded, so the target may hold a mixture; the copy is left in place and named
  // for the player to recover from.
  std::fprintf(stderr, "skorvane: %s could not be written whole; its old contents are in %s\n",
               Printable(target).c_str(), Printable(keep).c_str());
  return result;
}

}  // namespace

std::string_view SaveResultText(SaveResult result) {
  switch (result) {
    case SaveResult::Saved:
      return "saved";
    case SaveResult::OldFileUnreadable:
      return "the file there could not be read, so it was left as it is";
    case SaveResult::TempCreateFailed:
      return "no new file could be made beside it";
    case SaveResult::WriteFailed:
      return "the new contents could not be written";
    case SaveResult::FlushFailed:
      return "the new contents could not be flushed to the disk";
    case SaveResult::CloseFailed:
      return "the new file could not be closed";
    case SaveResult::RenameFailed:
      return "the new file could not take the old one's place";
    case SaveResult::NotWritable:
      return "this user may not write the file";
    case SaveResult::KeepCopyFailed:
      return "no copy of the old contents could be kept while writing it in place";
    case SaveResult::NotKept:
      return "nothing is saved this time";
    case SaveResult::ForeignLink:
      return "the way to it passes another user's symbolic link, which is not followed";
    case SaveResult::ReadOnlyMount:
      return "it is on a file system mounted read-only";
  }
  // Reached only by a value that is none of the enumerators, as each of them has its own case.
  return "an unknown failure";
}

void ReportUnsaved(std::string_view what, std::string_view path, SaveResult result) {
  if (result == SaveResult::Saved || result == SaveResult::NotKept) return;
  const std::string_view why = SaveResultText(result);
  std::fprintf(stderr, "skorvane: %s not saved in %s: %s\n", Printable(what).c_str(),
               Printable(path).c_str(), Printable(why).c_str());
}

SaveResult ReplaceFileSafely(FileAccess& files, const std::string& path, std::string_view bytes) {
  if (!files.MaySave()) return SaveResult::NotKept;
  // From here on the work is done on the target, not on the path: a rename over a link would put a
  // plain file in the link's place.
  const std::string target = files.WriteTarget(path);
  if (target.empty()) return SaveResult::ForeignLink;
  if (!files.MayWriteInPlace(target)) {
    return files.OnReadOnlyMount(target) ? SaveResult::ReadOnlyMount : SaveResult::NotWritable;
  }
  // A new file would not be this one to its other names, owner or group.
  if (files.ReplacingWouldChange(target)) return WriteInPlace(files, path, target, bytes);
  std::string temp;
  const int handle = files.CreateTempBeside(target, temp);
  if (handle < 0) {
    // A folder this user may not write, holding a file this user may: the
    // file itself is written, as an in-place write reaches it.
    const int existing = files.OpenInPlace(target);
    // This open only probes whether there is a file to write into; the handle is closed again
    // because WriteInPlace opens the target itself.
    if (existing < 0) {
      return files.OnReadOnlyMount(target) ? SaveResult::ReadOnlyMount
                                           : SaveResult::TempCreateFailed;
    }
    (void)files.Close(existing);
    return WriteInPlace(files, path, target, bytes);
  }
  SaveResult failure = SaveResult::Saved;
  if (!files.WriteAll(handle, bytes)) {
    failure = SaveResult::WriteFailed;
  } else if (!files.Flush(handle)) {
    failure = SaveResult::FlushFailed;
  }
  if (failure != SaveResult::Saved) {
    (void)files.Close(handle);
    files.Remove(temp);
    return failure;
  }
  // Some file systems report a failed write only at close, so the rename has to wait for a good
  // one.
  if (!files.Close(handle)) {
    files.Remove(temp);
    return SaveResult::CloseFailed;
  }
  // On this route the target is untouched up to here, which is why the failures above need only
  // remove the temporary file.
  if (!files.Rename(temp, target)) {
    files.Remove(temp);
    return SaveResult::RenameFailed;
  }
  return SaveResult::Saved;
}

}  // namespace skorvane

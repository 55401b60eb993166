#include "records/safe_save.h"

namespace skorvane {

SaveResult ReplaceFileSafely(FileAccess& files, const std::string& path, std::string_view bytes) {
  const std::string target = files.WriteTarget(path);
  if (!files.MayWriteInPlace(target)) return SaveResult::NotWritable;
  std::string temp;
  const int handle = files.CreateTempBeside(target, temp);
  if (handle < 0) return SaveResult::TempCreateFailed;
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
  if (!files.Close(handle)) {
    files.Remove(temp);
    return SaveResult::CloseFailed;
  }
  if (!files.Rename(temp, target)) {
    files.Remove(temp);
    return SaveResult::RenameFailed;
  }
  return SaveResult::Saved;
}

}  // namespace skorvane

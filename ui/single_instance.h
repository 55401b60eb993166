#pragma once
// One running copy at a time for each records file: a lock file beside the
// records file (beside the file its links lead to), so that every copy that
// would read and write those records sees the others, whatever runtime folder
// each was started with. Where the records folder cannot hold the lock, the
// lock goes to the user's runtime folder under a name made from the records
// file's canonical path; saves cannot write there either, since they make
// their temporary file in that same folder. A copy that crashed leaves no
// lasting lock, since a lock whose owner has gone is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

namespace skorvane::ui {

// The lock beside the records file: the file its links lead to, with ".lock"
// added to its name.
QString InstanceLockPath(const QString& recordsFile);

// The lock for when the records folder cannot hold it: in the user's runtime
// folder (or the temporary folder when there is none), "skorvane-", a digest
// of the records file's canonical path, ".lock". Two spellings of one records
// file give one lock.
QString FallbackLockPath(const QString& recordsFile);

class SingleInstance {
 public:
  // `fallbackPath` is tried only when `lockPath` cannot be made (its folder is
  // missing or not writable); empty for none.
  explicit SingleInstance(const QString& lockPath, const QString& fallbackPath = {});
  // Whether this copy is the one running: false when another live copy holds
  // the lock. When no lock can be made at all, nothing shows another copy and
  // this one runs.
  bool Acquire();
  void Release();

 private:
  QLockFile lock_;
  std::unique_ptr<QLockFile> fallback_;
};

}  // namespace skorvane::ui

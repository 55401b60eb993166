#pragma once
// One running copy at a time for each records file. Two locks that the kernel
// drops when the process ends, however it ends, are held for the whole run:
// - the folder the records are written in (the records file's links followed)
//   is locked with flock(2) through a descriptor that stays open;
// - the lock file beside the records file (its name with ".lock") is locked
//   with a record lock (an open file description lock), which NFS carries to
//   the server, so that copies on two machines sharing a home see each other.
// Nothing in a lock file is ever read. A lock file that cannot be opened (a
// folder, a link, another user's unreadable file) does not matter where the
// folder lock decides, as on every local file system; only where neither
// lock can be taken is there no lock at all.

#include <QString>

namespace skorvane::ui {

class SingleInstance {
 public:
  enum class Outcome {
    Held,           // this copy runs on the records
    HeldByAnother,  // another live copy holds them
    Impossible,     // neither lock could be taken: see Failure
  };

  // `recordsFile`: the records file's path, which need not exist yet; its
  // folder must. `lockFolder` false leaves the folder lock out, as a file
  // system that cannot lock folders does (for tests).
  explicit SingleInstance(const QString& recordsFile, bool lockFolder = true);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Outcome Acquire();
  void Release();
  // Why no lock could be taken, after Impossible: the path and the system's reason.
  const QString& Failure() const { return failure_; }

  // The folder and the lock file for `recordsFile`: the folder of the file its
  // links lead to, and that file's path with ".lock".
  static QString LockedFolder(const QString& recordsFile);
  static QString LockFile(const QString& recordsFile);

 private:
  QString recordsFile_;
  bool lockFolder_;
  int folder_ = -1;  // the flock'd folder
  int file_ = -1;    // the lock file with its record lock
  QString failure_;
};

}  // namespace skorvane::ui

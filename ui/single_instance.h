#pragma once
// One running copy at a time for each records file. Two locks that the kernel
// drops when the process ends, however it ends, are held for the whole run:
// - the folder the records are written in (the records file's links followed)
//   is locked with flock(2) through a descriptor that stays open;
// - the lock file beside the records file (its name with ".lock") is locked
//   with a record lock (an open file description lock), which NFS carries to
//   the server, so that copies on two machines sharing a home see each other.
// Nothing in a lock file is ever read, and none is ever made or opened through
// a symbolic link: it is opened in the locked folder itself. A lock file that
// cannot be opened (a folder, a link, another user's unreadable file) does not
// matter where the folder lock decides, as on every local file system; only
// where neither lock can be taken is there no lock at all.
//
// Beside the lock file lies the socket by which a second copy asks this one to
// bring its window forward (SocketFile; see raise_request.h).
//
// A folder deleted, or renamed and made again, while the game runs takes its
// lock with it: StillOnTheRecords tells, and Renew takes the locks again where
// the records are now.

#include <QFile>
#include <QString>
#include <string>

namespace skorvane::ui {

class SingleInstance {
 public:
  enum class Outcome {
    Held,           // this copy runs on the records
    HeldByAnother,  // another live copy holds them
    Impossible,     // neither lock could be taken: see Failure
  };

  // `recordsFile`: the records file's path (bytes), which need not exist yet;
  // its folder must. `lockFolder` false leaves the folder lock out, as a file
  // system that cannot lock folders does (for tests).
  explicit SingleInstance(std::string recordsFile, bool lockFolder = true);
  explicit SingleInstance(const QString& recordsFile, bool lockFolder = true)
      : SingleInstance(QFile::encodeName(recordsFile).toStdString(), lockFolder) {}
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Outcome Acquire();
  void Release();
  // Why no lock could be taken, after Impossible: the path and the system's reason.
  const QString& Failure() const { return failure_; }

  // Whether the locks held are still those of the records as they are now:
  // the folder held is the folder (the same device and inode) the records
  // file's path leads to now, and the lock file held is the one beside it.
  // False when no lock is held.
  bool StillOnTheRecords() const;
  // Lets go of the locks and takes them again on the records as they are now.
  Outcome Renew();

  // The folder and the lock file for `recordsFile`: the folder of the file its
  // links lead to, and that file's path with ".lock". A link of another user
  // is not followed (see ResolvedWritePath): then the records file's own.
  static QString LockedFolder(const QString& recordsFile);
  static QString LockFile(const QString& recordsFile);
  // The socket beside the lock file: the same path with ".socket" for ".lock".
  static std::string SocketFile(const std::string& recordsFile);

  // The folder held locked, open (a descriptor owned by this object); -1 when
  // no folder lock is held.
  int HeldFolder() const { return folder_; }
  // The records file's path as given.
  const std::string& RecordsFile() const { return recordsFile_; }

 private:
  static std::string LockFileOf(const std::string& recordsFile);

  std::string recordsFile_;
  bool lockFolder_;
  int folder_ = -1;  // the flock'd folder
  int file_ = -1;    // the lock file with its record lock
  QString failure_;
};

}  // namespace skorvane::ui

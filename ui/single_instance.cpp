#include "ui/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "records/file_access.h"
#include "ui/path_words.h"

namespace skorvane::ui {
namespace {

// Whether the open file `fd` is the one at `path` now (the path's own entry,
// links not followed when `follow` is false).
bool SameFile(int fd, const std::string& path, bool follow) {
  struct stat held {};
  struct stat now {};
  if (::fstat(fd, &held) != 0) return false;
  if ((follow ? ::stat(path.c_str(), &now) : ::lstat(path.c_str(), &now)) != 0) return false;
  return held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::string SingleInstance::LockFileOf(const std::string& recordsFile) {
  const std::string resolved = ResolvedWritePath(recordsFile);
  return (resolved.empty() ? recordsFile : resolved) + ".lock";
}

std::string SingleInstance::SocketFile(const std::string& recordsFile) {
  const std::string resolved = ResolvedWritePath(recordsFile);
  return (resolved.empty() ? recordsFile : resolved) + ".socket";
}

QString SingleInstance::LockedFolder(const QString& recordsFile) {
  return Decoded(FolderOf(LockFileOf(QFile::encodeName(recordsFile).toStdString())));
}

QString SingleInstance::LockFile(const QString& recordsFile) {
  return Decoded(LockFileOf(QFile::encodeName(recordsFile).toStdString()));
}

SingleInstance::SingleInstance(std::string recordsFile, bool lockFolder)
    : recordsFile_(std::move(recordsFile)), lockFolder_(lockFolder) {}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Outcome SingleInstance::Acquire() {
  if (folder_ >= 0 || file_ >= 0) return Outcome::Held;
  failure_.clear();
  const std::string lockFile = LockFileOf(recordsFile_);
  const std::string folder = FolderOf(lockFile);
  QString folderFailure;
  if (lockFolder_) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      failure_ = Reason(folder, errno);
      return Outcome::Impossible;  // no folder: nothing to keep records in either
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      folder_ = fd;
    } else {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return Outcome::HeldByAnother;
      folderFailure = Reason(folder, error);
    }
  }
  // Not followed if it is a link, never blocking if it is a FIFO; in the
  // locked folder itself where there is one, whatever its path leads to now.
  constexpr int Flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const int fd = folder_ >= 0 ? ::openat(folder_, NameOf(lockFile).c_str(), Flags, 0600)
                              : ::open(lockFile.c_str(), Flags, 0600);
  struct stat info {};
  int error = 0;
  if (fd < 0) {
    error = errno;
  } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = EINVAL;
  } else {
    // An open file description lock: held by this descriptor, not by the
    // process, so that nothing else the process opens or closes can drop it.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) {
      file_ = fd;
      return Outcome::Held;
    }
    error = errno;
    if (error == EACCES || error == EAGAIN) {
      ::close(fd);
      Release();
      return Outcome::HeldByAnother;
    }
  }
  if (fd >= 0) ::close(fd);
  if (folder_ >= 0) return Outcome::Held;  // the folder lock decides
  failure_ = folderFailure.isEmpty()
                 ? Reason(lockFile, error)
                 : folderFailure + QStringLiteral("; ") + Reason(lockFile, error);
  return Outcome::Impossible;
}

bool SingleInstance::StillOnTheRecords() const {
  if (folder_ < 0 && file_ < 0) return false;
  const std::string lockFile = LockFileOf(recordsFile_);
  if (folder_ >= 0 && !SameFile(folder_, FolderOf(lockFile), true)) return false;
  return file_ < 0 || SameFile(file_, lockFile, false);
}

SingleInstance::Outcome SingleInstance::Renew() {
  Release();
  return Acquire();
}

void SingleInstance::Release() {
  CloseIfOpen(file_);
  CloseIfOpen(folder_);
}

}  // namespace skorvane::ui

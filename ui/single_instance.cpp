#include "ui/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "records/file_access.h"

namespace skorvane::ui {
namespace {

QString Reason(const QString& path, int error) {
  return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

QString SingleInstance::LockedFolder(const QString& recordsFile) {
  return QFileInfo(LockFile(recordsFile)).path();
}

QString SingleInstance::LockFile(const QString& recordsFile) {
  return QString::fromStdString(ResolvedWritePath(recordsFile.toStdString())) +
         QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString& recordsFile, bool lockFolder)
    : recordsFile_(recordsFile), lockFolder_(lockFolder) {}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Outcome SingleInstance::Acquire() {
  if (folder_ >= 0 || file_ >= 0) return Outcome::Held;
  failure_.clear();
  const QString lockFile = LockFile(recordsFile_);
  const QString folder = QFileInfo(lockFile).path();
  QString folderFailure;
  if (lockFolder_) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  // Not followed if it is a link, never blocking if it is a FIFO.
  const int fd = ::open(QFile::encodeName(lockFile).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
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

void SingleInstance::Release() {
  CloseIfOpen(file_);
  CloseIfOpen(folder_);
}

}  // namespace skorvane::ui

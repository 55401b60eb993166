#include "ui/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include "records/file_access.h"

namespace skorvane::ui {
namespace {

void HoldForTheWholeRun(QLockFile& lock) {
  // The lock is held for the whole run, however long: only a dead owner makes it stale.
  lock.setStaleLockTime(0);
}

}  // namespace

QString InstanceLockPath(const QString& recordsFile) {
  return QString::fromStdString(ResolvedWritePath(recordsFile.toStdString())) +
         QStringLiteral(".lock");
}

QString FallbackLockPath(const QString& recordsFile) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  const std::string canonical = ResolvedWritePath(recordsFile.toStdString());
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(canonical), QCryptographicHash::Sha256)
          .toHex()
          .left(32);
  return QDir(folder).absoluteFilePath(QStringLiteral("skorvane-") + QString::fromLatin1(digest) +
                                       QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString& lockPath, const QString& fallbackPath)
    : lock_(lockPath) {
  HoldForTheWholeRun(lock_);
  if (!fallbackPath.isEmpty()) {
    fallback_ = std::make_unique<QLockFile>(fallbackPath);
    HoldForTheWholeRun(*fallback_);
  }
}

bool SingleInstance::Acquire() {
  if (lock_.tryLock(0)) return true;
  if (lock_.error() == QLockFile::LockFailedError) return false;  // another copy holds it
  if (fallback_ != nullptr && !fallback_->tryLock(0)) {
    return fallback_->error() != QLockFile::LockFailedError;
  }
  return true;
}

void SingleInstance::Release() {
  lock_.unlock();
  if (fallback_ != nullptr) fallback_->unlock();
}

}  // namespace skorvane::ui

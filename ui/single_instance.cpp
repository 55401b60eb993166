#include "ui/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace skorvane::ui {

QString InstanceLockPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).absoluteFilePath(QStringLiteral("skorvane.lock"));
}

SingleInstance::SingleInstance(const QString& lockPath) : lock_(lockPath) {
  // The lock is held for the whole run, however long: only a dead owner makes it stale.
  lock_.setStaleLockTime(0);
}

bool SingleInstance::Acquire() { return lock_.tryLock(0); }

void SingleInstance::Release() { lock_.unlock(); }

}  // namespace skorvane::ui

#pragma once
// One running copy at a time: a lock file in the user's runtime folder. A copy
// that crashed leaves no lasting lock, since a lock whose owner has gone is
// taken over.

#include <QLockFile>
#include <QString>
#include <memory>

namespace skorvane::ui {

// The lock's path: the user's runtime folder (or the temporary folder when
// there is none) and a name of the game's own.
QString InstanceLockPath();

class SingleInstance {
 public:
  explicit SingleInstance(const QString& lockPath = InstanceLockPath());
  // Whether this copy is the one running. False when another live copy holds the lock.
  bool Acquire();
  void Release();

 private:
  QLockFile lock_;
};

}  // namespace skorvane::ui

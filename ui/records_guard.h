#pragma once
// Before every save of the records, the settings or a replay: whether the
// folder this copy holds locked is still the folder the records are written
// in. A folder deleted, or renamed and made again, while the game runs leaves
// the lock on the old one, and a second copy could take the new one: then the
// lock is taken again on the folder now there (a data folder is made again
// first), and where that cannot be done -- another copy holds it, it cannot be
// locked, it is not this user's -- saving stops for the rest of the run.

#include <QString>
#include <functional>

#include "ui/game_folders.h"
#include "ui/single_instance.h"

namespace skorvane::ui {

// The message of a run that stops saving: the records' folder and why its
// lock could not be taken again.
QString RecordsLostMessage(const QString& folder, const QString& reason);

class RecordsGuard {
 public:
  // `instance` holds the records' lock and must outlive the guard.
  RecordsGuard(SingleInstance& instance, RecordsPlace place)
      : instance_(instance), place_(std::move(place)) {}

  // Empty while saves may go on; else the message that says they stopped,
  // the same at every call from then on.
  QString Check();

  // Called after the lock was taken again on the folder now there.
  void OnRelocked(std::function<void()> relocked) { relocked_ = std::move(relocked); }

 private:
  SingleInstance& instance_;
  RecordsPlace place_;
  QString stopped_;
  std::function<void()> relocked_;
};

}  // namespace skorvane::ui

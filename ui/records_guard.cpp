/*
 * Lets a save go on while the lock still matches the folder at the path, otherwise tries to lock
 * the folder now there, and keeps the first failure's message so that later calls return it
 * without trying again.
 */
#include "ui/records_guard.h"

#include <QCoreApplication>
#include <QFile>

namespace skorvane::ui {

QString RecordsLostMessage(const QString& folder, const QString& reason) {
  // Both values go in with one arg() call, so a "%2" within the folder's name is not taken for a
  // placeholder.
  return QCoreApplication::translate(
             "StartUp",
             "成績のフォルダ %1 が、起動中に消されたか置き換えられ、ロックを取り直せませんでした"
             "（%2）。成績が失われないよう、これからは成績を保存しません。")
      .arg(folder, reason);
}

QString RecordsGuard::Check() {
  if (!stopped_.isEmpty()) return stopped_;
  if (instance_.StillOnTheRecords()) return {};
  PrepareRecordsFolder(place_);
  QString reason;
  // Asked before Renew(), so no lock is tried on a foreign folder.
  const std::string foreign = ForeignDataFolder(place_);
  if (!foreign.empty()) {
    reason = QFile::decodeName(QByteArray::fromStdString(foreign));
  } else {
    switch (instance_.Renew()) {
      case SingleInstance::Outcome::Held:
        if (relocked_) relocked_();
        return {};
      case SingleInstance::Outcome::HeldByAnother:
        reason = QCoreApplication::translate("StartUp", "ほかのコピーが使っています");
        break;
      case SingleInstance::Outcome::Impossible:
        reason = instance_.Failure();
        break;
    }
  }
  instance_.Release();
  stopped_ = RecordsLostMessage(place_.Shown(), reason);
  return stopped_;
}

}  // namespace skorvane::ui

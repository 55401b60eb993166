#include "ui/game_folders.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "records/file_access.h"
#include "records/records_store.h"
#include "ui/single_instance.h"

namespace skorvane::ui {

QString GameDataFolder(const QString& programFolder) {
  const QString shared =
      QDir::cleanPath(QDir(programFolder).filePath(QString::fromLatin1(DataFolderBesideProgram)));
  if (QFileInfo(shared).isDir()) return shared;
  return programFolder;
}

RecordsPlace ChooseRecordsPlace(const RecordsPlaceInputs& inputs) {
  RecordsPlace place;
  if (inputs.writable(inputs.programFolder)) {
    place.folder = inputs.programFolder;
    return place;
  }
  // A relative XDG_DATA_HOME is to be ignored, as if it were unset.
  QString dataHome = inputs.xdgDataHome;
  if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome)) {
    dataHome = QDir(inputs.home).filePath(QStringLiteral(".local/share"));
  }
  place.folder = QDir(dataHome).filePath(QStringLiteral("skorvane"));
  place.inDataFolder = true;
  return place;
}

QString RecordsLockPath(const RecordsPlace& place) {
  if (!place.inDataFolder) {
    return InstanceLockPath(
        QString::fromStdString(AppFilePath(place.folder.toStdString(), RecordsFileName)));
  }
  // The folder stands where the file would: its lock is "skorvane.lock" beside it.
  return InstanceLockPath(QDir::cleanPath(place.folder));
}

void PrepareLockFolder(const RecordsPlace& place) {
  if (!place.inDataFolder) return;
  PosixFileAccess files;
  files.MakeFolders(QFileInfo(QDir::cleanPath(place.folder)).path().toStdString());
}

RecordsPlace ChooseRecordsPlace(const QString& programFolder) {
  return ChooseRecordsPlace(RecordsPlaceInputs{
      .programFolder = programFolder,
      .xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME"),
      .home = qEnvironmentVariable("HOME", QDir::homePath()),
      .writable = FolderIsWritable,
  });
}

bool FolderIsWritable(const QString& folder) {
  return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

}  // namespace skorvane::ui

/*
 * Picks the folder the sounds and help page are read from and the folder that takes the records,
 * by looking at the disk, the environment and the password database. The one-argument
 * ChooseRecordsPlace gathers the inputs and the other overload decides on them.
 * PrepareRecordsFolder and RecordsFilePath then work from the RecordsPlace it returned.
 */
#include "ui/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "records/file_access.h"
#include "records/records_store.h"

namespace skorvane::ui {
namespace {

// A home or data folder only counts when it is an absolute path; a relative
// one would put the records wherever the game happened to be started.
bool Usable(const QString& folder) { return !folder.isEmpty() && QDir::isAbsolutePath(folder); }

// The password entry lies in the C library's static storage, which a later lookup may overwrite,
// so the name is copied into a QString at once.
QString PasswordHome() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_dir != nullptr ? QFile::decodeName(entry->pw_dir)
                                                      : QString();
}

}  // namespace

QString GameDataFolder(const QString& programFolder) {
  // For /usr/games the joined path /usr/games/../share/games/skorvane is cleaned to
  // /usr/share/games/skorvane.
  const QString shared =
      QDir::cleanPath(QDir(programFolder).filePath(QString::fromLatin1(DataFolderBesideProgram)));
  if (QFileInfo(shared).isDir()) return shared;
  return programFolder;
}

bool IsSystemFolder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  // The slash in "/usr/" keeps a folder such as /usrdata from counting. GameDataFolder returns its
  // argument untouched when it finds no shared folder, so a different result means the package's
  // layout is there.
  return clean == QStringLiteral("/usr") || clean.startsWith(QStringLiteral("/usr/")) ||
         GameDataFolder(folder) != folder;  // the package's layout, wherever it was unpacked
}

RecordsPlace ChooseRecordsPlace(const RecordsPlaceInputs& inputs) {
  RecordsPlace place;
  // The system test comes first because a write test alone would let root, who may write nearly
  // anywhere, keep records in a system folder.
  if (!IsSystemFolder(inputs.programFolder) && inputs.writable(inputs.programFolder)) {
    place.folder = inputs.programFolder;
    return place;
  }
  QString dataHome = inputs.xdgDataHome;
  if (!Usable(dataHome)) {
    // With XDG_DATA_HOME unset, HOME "games" and password home /home/player, the relative HOME is
    // passed over and the records go to /home/player/.local/share/skorvane.
    const QString home = Usable(inputs.home) ? inputs.home : inputs.passwordHome;
    if (!Usable(home)) return place;  // nowhere
    dataHome = QDir(home).filePath(QStringLiteral(".local/share"));
  }
  place.folder = QDir::cleanPath(QDir(dataHome).filePath(QStringLiteral("skorvane")));
  place.inDataFolder = true;
  return place;
}

RecordsPlace ChooseRecordsPlace(const QString& programFolder) {
  return ChooseRecordsPlace(RecordsPlaceInputs{
      .programFolder = programFolder,
      .xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME"),
      .home = qEnvironmentVariable("HOME"),
      .passwordHome = PasswordHome(),
      .writable = FolderIsWritable,
  });
}

bool PrepareRecordsFolder(const RecordsPlace& place) {
  if (place.Nowhere()) return false;
  if (place.inDataFolder) {
    PosixFileAccess files;
    return files.MakeFolders(place.folder.toStdString());
  }
  // A program folder is only checked, never made.
  return QFileInfo(place.folder).isDir();
}

QString RecordsFilePath(const RecordsPlace& place) {
  return QString::fromStdString(AppFilePath(place.folder.toStdString(), RecordsFileName));
}

bool FolderIsWritable(const QString& folder) {
  return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

}  // namespace skorvane::ui

#include "ui/game_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <vector>

#include "records/file_access.h"
#include "records/records_store.h"

namespace skorvane::ui {
namespace {

// A home or data folder only counts when it is an absolute path; a relative
// one would put the records wherever the game happened to be started.
bool Usable(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

std::string PasswordHome() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir) : std::string();
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// `folder`/`name` without "." and ".." parts or doubled and trailing slashes,
// byte for byte as it was otherwise (QDir::cleanPath's rules, for an absolute
// folder).
std::string CleanJoin(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string clean;
  for (const std::string& part : parts) clean += "/" + part;
  return clean.empty() ? "/" : clean;
}

}  // namespace

QString GameDataFolder(const QString& programFolder) {
  QString shared =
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
  if (!IsSystemFolder(inputs.programFolder) && inputs.writable(inputs.programFolder)) {
    place.folder = QFile::encodeName(inputs.programFolder).toStdString();
    return place;
  }
  const std::string& home = Usable(inputs.home) ? inputs.home : inputs.passwordHome;
  std::string dataHome = inputs.xdgDataHome;
  std::string configHome = inputs.xdgConfigHome;
  if (!Usable(dataHome)) {
    if (!Usable(home)) return place;  // nowhere
    dataHome = CleanJoin(home, ".local/share");
  }
  if (!Usable(configHome) && Usable(home)) configHome = CleanJoin(home, ".config");
  place.folder = CleanJoin(dataHome, "skorvane");
  place.inDataFolder = true;
  // With no config folder at all (a data folder named, no home), the settings stay with the
  // records.
  if (Usable(configHome)) {
    place.settingsFile = CleanJoin(configHome, std::string("skorvane/") + SettingsFileName);
  }
  return place;
}

QString RecordsPlace::Shown() const {
  return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(folder)));
}

RecordsPlace ChooseRecordsPlace(const QString& programFolder) {
  return ChooseRecordsPlace(RecordsPlaceInputs{
      .programFolder = programFolder,
      .xdgDataHome = Environment("XDG_DATA_HOME"),
      .xdgConfigHome = Environment("XDG_CONFIG_HOME"),
      .home = Environment("HOME"),
      .passwordHome = PasswordHome(),
      .writable = FolderIsWritable,
  });
}

bool PrepareRecordsFolder(const RecordsPlace& place) {
  if (place.Nowhere()) return false;
  if (place.inDataFolder) {
    PosixFileAccess files;
    // Never a folder made for this user under another user's.
    if (!ForeignDataFolder(place).empty()) return false;
    return files.MakeFolders(place.folder);
  }
  struct stat info {};
  return ::stat(place.folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ForeignDataFolder(const RecordsPlace& place) {
  return place.inDataFolder ? ForeignFolderReason(place.folder) : std::string();
}

std::string ForeignSettingsFolder(const RecordsPlace& place) {
  if (place.settingsFile.empty()) return {};
  return ForeignFolderReason(place.settingsFile.substr(0, place.settingsFile.rfind('/')));
}

std::string RecordsFilePath(const RecordsPlace& place) {
  return AppFilePath(place.folder, RecordsFileName);
}

bool FolderIsWritable(const QString& folder) {
  return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

}  // namespace skorvane::ui

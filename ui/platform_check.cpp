/*
 * Finds out whether a requested platform plugin is installed and prints one line when it is not.
 * ReportUnusablePlatform runs the steps in order: it reads the request, derives the folders from
 * it, collects the plugin keys found there and compares the names asked for with them. The steps
 * share no state and hand plain values on, so PlatformProblem can judge a request against a given
 * list without touching the disk. Names and keys both go through Lower, and the match depends on
 * that.
 */
#include "ui/platform_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "records/printable_text.h"

namespace skorvane::ui {
namespace {

// What every platform plugin's metadata names as its interface (with a version after it).
constexpr std::string_view PlatformInterface =
    "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

// Changes ASCII letters only, whatever the locale; other bytes, UTF-8 ones included, pass through
// as they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An unset variable and an empty one give the same result, an empty string.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Joined(const std::vector<std::string>& names, const char* between) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += between;
    joined += name;
  }
  return joined;
}

}  // namespace

PlatformRequest ProcessPlatformRequest(const std::vector<char*>& qtArgs) {
  PlatformRequest request{.platform = Variable("QT_QPA_PLATFORM"),
                          .namedBy = "QT_QPA_PLATFORM",
                          .pluginFolder = Variable("QT_QPA_PLATFORM_PLUGIN_PATH")};
  // As Qt reads them: one dash or two, the value the next argument.
  for (std::size_t i = 1; i + 1 < qtArgs.size() && qtArgs[i + 1] != nullptr; ++i) {
    // The scan starts after the program's name and needs a value behind each option, so an option
    // in last place is ignored. When an option is repeated, the later one wins.
    std::string_view option = qtArgs[i];
    if (option.starts_with("--")) option.remove_prefix(1);
    if (option == "-platform") {
      request.platform = qtArgs[i + 1];
      request.namedBy = "-platform";
      // Steps over the value, which would otherwise be read as an option itself.
      ++i;
    } else if (option == "-platformpluginpath") {
      request.pluginFolder = qtArgs[i + 1];
      ++i;
    }
  }
  return request;
}

std::vector<std::string> PlatformNames(const std::string& platform) {
  std::vector<std::string> names;
  std::string_view rest = platform;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    // For "xcb:foo=bar;;wayland" the entries are "xcb:foo=bar", an empty one and "wayland", which
    // give the names "xcb" and "wayland". Without a ';' or a ':' the find gives npos, and substr
    // then takes all that is left.
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

std::string PlatformProblem(const PlatformRequest& request,
                            const std::vector<std::string>& installed) {
  if (request.platform.empty() || installed.empty()) return {};
  const std::vector<std::string> names = PlatformNames(request.platform);
  for (const std::string& name : names) {
    // Only the asked name is lowered here, so `installed` must already be in lower case.
    if (std::find(installed.begin(), installed.end(), Lower(name)) != installed.end()) return {};
  }
  const std::string there = "; installed: " + Printable(Joined(installed, ", "));
  const std::string by = " (named by " + request.namedBy + ")";
  // Reached when the text is not empty but holds no name, as with ";" or ":foo".
  if (names.empty()) {
    return "skorvane: the platform '" + Printable(request.platform) + "'" + by +
           " names no platform plugin" + there;
  }
  std::vector<std::string> quoted;
  quoted.reserve(names.size());
  for (const std::string& name : names) quoted.push_back("'" + Printable(name) + "'");
  if (names.size() == 1) {
    return "skorvane: the platform plugin " + quoted.front() + by +
           " cannot be used: it is not installed" + there;
  }
  return "skorvane: none of the platform plugins " + Joined(quoted, ", ") + by +
         " can be used: they are not installed" + there;
}

std::vector<std::string> InstalledPlatforms(const std::vector<std::string>& folders) {
  std::vector<std::string> keys;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const QDir dir(QString::fromStdString(folder));
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
      if (!QLibrary::isLibrary(file.fileName())) continue;
      // The metadata is read from the file; the library is not loaded.
      const QJsonObject meta = QPluginLoader(file.absoluteFilePath()).metaData();
      // A library that is not a Qt plugin has no IID; the missing value reads as an empty string
      // and fails the prefix test.
      if (!meta.value(QStringLiteral("IID"))
               .toString()
               .startsWith(QString::fromUtf8(PlatformInterface.data(),
                                             static_cast<qsizetype>(PlatformInterface.size()))))
        continue;
      const QJsonArray names =
          meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
      for (const auto& name : names) keys.push_back(Lower(name.toString().toStdString()));
    }
  }
  // unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::vector<std::string> PlatformFolders(const PlatformRequest& request) {
  std::vector<std::string> folders;
  // This folder is searched as given, while the library paths below get "/platforms" added.
  if (!request.pluginFolder.empty()) folders.push_back(request.pluginFolder);
  // Qt's library paths may be asked for before the application exists; it
  // adds the program's folder only once it does, so that one is added here.
  QStringList paths = QCoreApplication::libraryPaths();
  // Resolving the link gives the folder of the real executable, even when the program was started
  // through a symbolic link.
  paths.append(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
  for (const QString& path : paths) {
    const std::string folder = (path + QStringLiteral("/platforms")).toStdString();
    // A linear search drops repeats and keeps the order of the folders, which sorting would lose.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

bool ReportUnusablePlatform(const std::vector<char*>& qtArgs) {
  const PlatformRequest request = ProcessPlatformRequest(qtArgs);
  // Qt's default needs no check, so this returns before any folder is read.
  if (request.platform.empty()) return false;
  const std::string problem =
      PlatformProblem(request, InstalledPlatforms(PlatformFolders(request)));
  if (problem.empty()) return false;
  std::fprintf(stderr, "%s\n", problem.c_str());
  return true;
}

}  // namespace skorvane::ui

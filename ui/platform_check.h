#pragma once
// Whether the platform plugin Qt is asked for is there at all, asked before the
// QApplication is made: Qt ends the process with an abort (status 134) and
// advice to reinstall the program when none of the plugins that
// QT_QPA_PLATFORM or -platform names can be found. The check reads each
// plugin's metadata (its keys, as Qt matches them) in the folders Qt looks in,
// without loading any.
//
// A platform is a ';'-separated list, each entry a plugin's name and, after a
// ':', its own arguments ("wayland;xcb", "xcb:foo=bar"); Qt tries the names in
// turn, so one installed name is enough. Names are matched without regard to
// letter case, as Qt lowers them. An empty platform is Qt's default and is
// never refused here (the display check speaks for it). A plugin that is there
// but cannot start is PlatformStart's (ui/qt_messages.h).

#include <string>
#include <vector>

namespace skorvane::ui {

// The platform asked for and where it was named: -platform's value, else
// QT_QPA_PLATFORM; and the folder -platformpluginpath or
// QT_QPA_PLATFORM_PLUGIN_PATH names, where Qt looks first.
struct PlatformRequest {
  std::string platform;  // empty for Qt's default
  std::string namedBy;   // "-platform" or "QT_QPA_PLATFORM"
  std::string pluginFolder;
};

// The request in this process's environment and Qt arguments `qtArgs` (as
// QtArguments gives them, null-ended).
PlatformRequest ProcessPlatformRequest(const std::vector<char*>& qtArgs);

// The plugins' names, one per entry, as the platform text gives them: without
// their arguments, empty entries left out.
std::vector<std::string> PlatformNames(const std::string& platform);

// Empty when the platform is Qt's default, when one of its names is among
// `installed` (lower case), or when `installed` is empty (nothing to judge
// by: Qt itself then says why it cannot start); else the one line to print
// (from "skorvane: "), naming the plugins asked for and the installed ones,
// every name printable.
std::string PlatformProblem(const PlatformRequest& request,
                            const std::vector<std::string>& installed);

// The keys of the platform plugins in `folders`, lower case, sorted, each once.
std::vector<std::string> InstalledPlatforms(const std::vector<std::string>& folders);

// The folders Qt looks in for a platform plugin, in its order: the request's
// plugin folder, then "platforms" in each of Qt's library paths (the plugins
// folder Qt was built with, QT_PLUGIN_PATH's folders, the program's folder).
std::vector<std::string> PlatformFolders(const PlatformRequest& request);

// Prints the problem to stderr and gives true when there is one.
bool ReportUnusablePlatform(const std::vector<char*>& qtArgs);

}  // namespace skorvane::ui

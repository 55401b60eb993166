#pragma once
// The program's start-up and run: one copy at a time; the records loaded, the
// main window placed and hidden while the splash shows, the match waiting in
// its idle state; then the event loop until Exit or the window's closing,
// which end the program at once.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace skorvane::ui {

class GameShell;

struct StartUpOptions {
  QString programFolder;  // the program's own folder: the records' first choice, the data's last
  std::optional<std::uint64_t> seed;       // the random source's seed; the clock's when empty
  std::optional<int> scale;                // the zoom for this run; the one last chosen when empty
  std::optional<std::string> traceHashes;  // for tests: a digest of every tick's state goes there
  // Game > Play a Friend opened once the window shows: hosting on this port,
  // or joining this address (the command line's --host and --join).
  std::optional<std::uint16_t> host;
  std::optional<std::string> join;
  // A replay file to watch once the window shows (the command line's FILE);
  // a copy already running on the records is handed it instead.
  std::optional<std::string> watchReplay;
  std::function<void(GameShell&)> windowCreated;  // before the splash shows (a probe may watch it)
  std::function<void()> beforeExit;               // the last thing before the process ends
};

// The message that refuses a second running copy, in the interface's language.
QString SecondCopyMessage();
// The line a refused copy prints on standard error: the message, the records'
// folder the running copy holds, and whether its window was brought forward
// (else why not).
QString SecondCopyLine(const QString& folder, bool broughtForward, const QString& why);
// A settings folder that is not this user's own: the settings are read but not written.
QString ForeignSettingsMessage(const QString& file, const QString& reason);
// The messages of a run that keeps no records: no home folder; no lock on the
// records' folder (which, and the system's reason).
QString NoHomeMessage();
QString NoLockMessage(const QString& folder, const QString& reason);
// A data folder that is not this user's own (which, and why not).
QString ForeignFolderMessage(const QString& folder, const QString& reason);

// The line a second copy prints when the running copy took its replay file to
// watch, and the one when it would not now.
QString HandedOverLine(const QString& file, const QString& folder);
QString NotHandedOverLine(const QString& file, const QString& folder);

// Needs a QApplication. Returns the exit status only when a second copy was
// refused (1, once it has asked the running copy to bring its window forward)
// or handed its replay file to the running copy (0); otherwise the process
// ends from inside.
int RunGame(const StartUpOptions& options);

}  // namespace skorvane::ui

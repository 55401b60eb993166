#pragma once
// The Help command's page, help.html, opened with the desktop's handler for
// the file (never through a shell command line).

#include <QString>
#include <QUrl>
#include <functional>

namespace skorvane::ui {

inline constexpr const char* HelpFileName = "help.html";

// The page to open: help.html in the working folder, or else the one in the
// game's data folder (see GameDataFolder; started from another folder, the
// page is still found).
QString HelpPagePath(const QString& workingFolder, const QString& dataFolder);

class DesktopHelpPage final {
 public:
  // `open` hands a URL to the desktop (QDesktopServices::openUrl in the game).
  DesktopHelpPage(QString dataFolder, std::function<bool(const QUrl&)> open);
  // Hands the page to the desktop without waiting; the outcome is ignored.
  void Open();

 private:
  QString programFolder_;
  std::function<bool(const QUrl&)> open_;
};

}  // namespace skorvane::ui

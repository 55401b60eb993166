#pragma once
// The Help command's page, help.html (help_en.html for an English
// interface), opened with the desktop's handler for the file (never through a
// shell command line).

#include <QString>
#include <QUrl>
#include <functional>

namespace skorvane::ui {

inline constexpr const char* HelpFileName = "help.html";
// The same page with its English part first and English as its language,
// made from help.html by the build (cmake/english_help_page.cmake).
inline constexpr const char* EnglishHelpFileName = "help_en.html";

// The page to open: help.html in the working folder, or else the one in the
// game's data folder (see GameDataFolder; started from another folder, the
// page is still found).
QString HelpPagePath(const QString& workingFolder, const QString& dataFolder);

// What the Help command hands to the desktop. In Japanese, help.html as
// HelpPagePath finds it. In English, help_en.html, looked for in the same two
// folders: it opens at its English part by itself, because a fragment does
// not always reach the browser (xdg-open without a desktop environment hands
// it the bare file of a file URL). Where no English page is found, the
// Japanese page with the fragment #en.
QUrl HelpPageUrl(const QString& workingFolder, const QString& dataFolder, bool english);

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

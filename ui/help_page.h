#pragma once
// The Help command's page, help.html (help_en.html for an English
// interface), opened with the desktop's handler for the file (never through a
// shell command line). The page is only ever the game's own: the one in its
// data folder (see GameDataFolder), never one in the folder the game was
// started from.

#include <QString>
#include <QUrl>
#include <functional>

namespace skorvane::ui {

inline constexpr const char* HelpFileName = "help.html";
// The same page with its English part first and English as its language,
// made from help.html by the build (cmake/english_help_page.cmake).
inline constexpr const char* EnglishHelpFileName = "help_en.html";

// The page in the game's data folder, there or not.
QString HelpPagePath(const QString& dataFolder);

// What the Help command hands to the desktop. In Japanese, help.html. In
// English, help_en.html: it opens at its English part by itself, because a
// fragment does not always reach the browser (xdg-open without a desktop
// environment hands it the bare file of a file URL). Where there is no
// English page, the Japanese page with the fragment #en.
QUrl HelpPageUrl(const QString& dataFolder, bool english);

// The message of a Help command that found no browser to start, naming the
// page, in the interface's language.
QString HelpNotOpenedMessage(const QString& page);

// Hands a URL to the desktop without waiting for the browser, and runs the
// function it is given (once, at once or later from the event loop) where
// no browser could be started for it.
using UrlOpener = std::function<void(const QUrl& url, std::function<void()> failed)>;

class DesktopHelpPage final {
 public:
  // `open` hands a URL to the desktop (xdg-open in the game, see
  // StartUrlProgram); `tell` shows a message.
  DesktopHelpPage(QString dataFolder, UrlOpener open,
                  std::function<void(const QString&)> tell = {});
  // Hands the page to the desktop without waiting for the browser; where none
  // could be started, says so with `tell`, once for each Open.
  void Open();

 private:
  QString dataFolder_;
  UrlOpener open_;
  std::function<void(const QString&)> tell_;
};

}  // namespace skorvane::ui

#include "ui/help_page.h"

#include <QDir>
#include <QFileInfo>

#include "ui/interface_language.h"

namespace skorvane::ui {

namespace {

// The page `name` in the working folder when it is there, else in the
// program's folder, there or not.
QString PageIn(const QString& workingFolder, const QString& programFolder, const char* name) {
  const QString file = QString::fromLatin1(name);
  const QString here = QDir(workingFolder).absoluteFilePath(file);
  if (QFileInfo(here).isFile()) return here;
  return QDir(programFolder).absoluteFilePath(file);
}

}  // namespace

QString HelpPagePath(const QString& workingFolder, const QString& programFolder) {
  return PageIn(workingFolder, programFolder, HelpFileName);
}

QUrl HelpPageUrl(const QString& workingFolder, const QString& programFolder, bool english) {
  if (english) {
    const QString page = PageIn(workingFolder, programFolder, EnglishHelpFileName);
    if (QFileInfo(page).isFile()) return QUrl::fromLocalFile(page);
  }
  QUrl url = QUrl::fromLocalFile(HelpPagePath(workingFolder, programFolder));
  if (english) url.setFragment(QStringLiteral("en"));
  return url;
}

DesktopHelpPage::DesktopHelpPage(QString programFolder, std::function<bool(const QUrl&)> open)
    : programFolder_(std::move(programFolder)), open_(std::move(open)) {}

void DesktopHelpPage::Open() {
  const QUrl page = HelpPageUrl(QDir::currentPath(), programFolder_, EnglishInterfaceInstalled());
  // The outcome is not reported: the desktop shows its own message if it has one.
  if (open_) open_(page);
}

}  // namespace skorvane::ui

#include "ui/help_page.h"

#include <QDir>
#include <QFileInfo>

#include "ui/interface_language.h"

namespace skorvane::ui {

QString HelpPagePath(const QString& workingFolder, const QString& programFolder) {
  const QString name = QString::fromLatin1(HelpFileName);
  const QString here = QDir(workingFolder).absoluteFilePath(name);
  if (QFileInfo(here).isFile()) return here;
  return QDir(programFolder).absoluteFilePath(name);
}

QUrl HelpPageUrl(const QString& workingFolder, const QString& programFolder, bool english) {
  if (english) {
    const QString name = QString::fromLatin1(EnglishHelpFileName);
    for (const QString& folder : {workingFolder, programFolder}) {
      const QString page = QDir(folder).absoluteFilePath(name);
      if (QFileInfo(page).isFile()) return QUrl::fromLocalFile(page);
    }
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

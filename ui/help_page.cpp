#include "ui/help_page.h"

#include <QDir>
#include <QFileInfo>

namespace skorvane::ui {

QString HelpPagePath(const QString& workingFolder, const QString& programFolder) {
  const QString name = QString::fromLatin1(HelpFileName);
  const QString here = QDir(workingFolder).absoluteFilePath(name);
  if (QFileInfo(here).isFile()) return here;
  return QDir(programFolder).absoluteFilePath(name);
}

DesktopHelpPage::DesktopHelpPage(QString programFolder, std::function<bool(const QUrl&)> open)
    : programFolder_(std::move(programFolder)), open_(std::move(open)) {}

void DesktopHelpPage::Open() {
  const QString path = HelpPagePath(QDir::currentPath(), programFolder_);
  // The outcome is not reported: the desktop shows its own message if it has one.
  if (open_) open_(QUrl::fromLocalFile(path));
}

}  // namespace skorvane::ui

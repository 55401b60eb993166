/*
 * Picks the help page's URL for the interface's language and hands it to the opener given at
 * construction. Open prepares the failure message beforehand, and it is shown only if the opener
 * runs the callback.
 */
#include "ui/help_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/interface_language.h"

namespace skorvane::ui {

QString HelpPagePath(const QString& dataFolder) {
  return QDir(dataFolder).absoluteFilePath(QString::fromLatin1(HelpFileName));
}

QUrl HelpPageUrl(const QString& dataFolder, bool english) {
  if (english) {
    const QString page =
        QDir(dataFolder).absoluteFilePath(QString::fromLatin1(EnglishHelpFileName));
    // Without an English file, control falls through to the Japanese page below.
    if (QFileInfo(page).isFile()) return QUrl::fromLocalFile(page);
  }
  QUrl url = QUrl::fromLocalFile(HelpPagePath(dataFolder));
  // Set apart from the path, since fromLocalFile would take a # as part of the file name.
  if (english) url.setFragment(QStringLiteral("en"));
  return url;
}

QString HelpNotOpenedMessage(const QString& page) {
  return QCoreApplication::translate("HelpPage",
                                     "ブラウザを起動できないため、ヘルプを開けませんでした。"
                                     "（xdg-open が見つからないか、失敗しました。）\n"
                                     "ヘルプのファイル：%1")
      .arg(page);
}

DesktopHelpPage::DesktopHelpPage(QString dataFolder, UrlOpener open,
                                 std::function<void(const QString&)> tell)
    : dataFolder_(std::move(dataFolder)), open_(std::move(open)), tell_(std::move(tell)) {}

void DesktopHelpPage::Open() {
  if (!open_) return;
  const QUrl page = HelpPageUrl(dataFolder_, EnglishInterfaceInstalled());
  // The callback holds its own copies, so it can run after this object is gone.
  open_(page, [tell = tell_,
               message = HelpNotOpenedMessage(QDir::toNativeSeparators(page.toLocalFile()))] {
    if (tell) tell(message);
  });
}

}  // namespace skorvane::ui

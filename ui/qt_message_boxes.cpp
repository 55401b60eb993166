#include "ui/qt_message_boxes.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

namespace skorvane::ui {

void QtMessageBoxes::Show(std::string_view text) {
  // A carriage return and line feed is one line break on screen.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(MessageBoxTitle), shown, QMessageBox::Ok,
                  &parent_);
  box.setTextFormat(Qt::PlainText);
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
  box.exec();
}

}  // namespace skorvane::ui

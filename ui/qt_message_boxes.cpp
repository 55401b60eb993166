#include "ui/qt_message_boxes.h"

#include "match/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>
#include <string>

#include "ui/zoom.h"

namespace skorvane::ui {

int MessageBoxMinimumWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  const int titleWidth = QFontMetrics(font).horizontalAdvance(title);
  constexpr int Buttons = 4 * 24;
  constexpr int Margins = 2 * 16;
  return titleWidth + titleWidth / 2 + Buttons + Margins;
}

namespace {

// The Japanese messages the match sends, marked here for the catalogue (the
// match itself is plain C++ and sends them as text).
constexpr const char* JapaneseMessages[] = {
    QT_TRANSLATE_NOOP("Messages", "対戦相手のレベルを変えます。"),
};
// The catalogue's key is the match's own text.
static_assert(std::string_view(JapaneseMessages[0]) == LevelChangeMessage);

}  // namespace

QString MessageText(std::string_view text) {
  const std::string key(text);
  QString shown = QCoreApplication::translate("Messages", key.c_str());
  // A carriage return and line feed is one line break on screen.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

void QtMessageBoxes::Show(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(MessageBoxTitle), MessageText(text),
                  QMessageBox::Ok, &parent_);
  box.setTextFormat(Qt::PlainText);
  if (const int zoom = zoom_ ? zoom_() : 1; zoom > 1) box.setFont(ZoomedFont(box.font(), zoom));
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
  // A box fitted to a short text such as "You lost!" is too narrow for its
  // title, which the window manager would cut to an ellipsis. The box keeps
  // its own size (it cannot be resized), so a strut in its layout widens it.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(MessageBoxMinimumWidth(box.windowTitle()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.exec();
}

}  // namespace skorvane::ui

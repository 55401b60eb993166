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
#include <optional>
#include <string>
#include <string_view>

#include "ui/box_opening.h"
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
// The texts the match sends, marked here for the catalogue (the match is plain
// C++ and sends them as text); the keys are the match's own texts, those with a
// level's digit as "%1", Time Up's without the score under it.
constexpr const char* LevelChangeKey =
    QT_TRANSLATE_NOOP("Messages", "対戦相手のレベルを変えます。");
constexpr const char* PlayerScoredKey = QT_TRANSLATE_NOOP("Messages", "You Get it!");
constexpr const char* OpponentScoredKey = QT_TRANSLATE_NOOP("Messages", "You lost!");
constexpr const char* WinKey = QT_TRANSLATE_NOOP("Messages", "You defeated Level %1!");
constexpr const char* DefeatKey = QT_TRANSLATE_NOOP("Messages", "You were defeated by Level %1.");
constexpr const char* TimeUpKey = QT_TRANSLATE_NOOP("Messages", "Time Up");
static_assert(std::string_view(LevelChangeKey) == LevelChangeMessage);
static_assert(std::string_view(PlayerScoredKey) == PlayerScoredMessage);
static_assert(std::string_view(OpponentScoredKey) == OpponentScoredMessage);
static_assert(std::string_view(TimeUpKey) == TimeUpMessageStart);

QString Translated(const char* key) { return QCoreApplication::translate("Messages", key); }

// `text` is `start`, one level digit, then `end`: that digit.
std::optional<QChar> LevelDigitOf(std::string_view text, std::string_view start, char end) {
  if (text.size() != start.size() + 2 || !text.starts_with(start) || text.back() != end)
    return std::nullopt;
  const char digit = text[start.size()];
  if (digit < '0' || digit > '9') return std::nullopt;
  return QChar::fromLatin1(digit);
}

QString Translate(std::string_view text) {
  if (text == LevelChangeMessage) return Translated(LevelChangeKey);
  if (text == PlayerScoredMessage) return Translated(PlayerScoredKey);
  if (text == OpponentScoredMessage) return Translated(OpponentScoredKey);
  if (const auto digit = LevelDigitOf(text, WinMessageStart, '!'))
    return Translated(WinKey).arg(*digit);
  if (const auto digit = LevelDigitOf(text, DefeatMessageStart, '.'))
    return Translated(DefeatKey).arg(*digit);
  if (text.starts_with(TimeUpMessageStart)) {
    const std::string_view rest = text.substr(TimeUpMessageStart.size());
    return Translated(TimeUpKey) +
           QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString MessageText(std::string_view text) {
  QString shown = Translate(text);
  // A carriage return and line feed is one line break on screen.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget& parent, std::string_view text, int zoom) {
  return MakeMessageBoxShowing(parent, MessageText(text), zoom);
}

std::unique_ptr<QMessageBox> MakeMessageBoxShowing(QWidget& parent, const QString& shown,
                                                   int zoom) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString::fromUtf8(MessageBoxTitle),
                                           shown, QMessageBox::Ok, &parent);
  box->setTextFormat(Qt::PlainText);
  if (zoom > 1) box->setFont(ZoomedFont(box->font(), zoom));
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->setIcon(QIcon());
  // A box fitted to a short text such as "You lost!" is too narrow for its
  // title, which the window manager would cut to an ellipsis. The box keeps
  // its own size (it cannot be resized), so a strut in its layout widens it.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    grid->addItem(new QSpacerItem(MessageBoxMinimumWidth(box->windowTitle()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

void QtMessageBoxes::Show(std::string_view text) {
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent_, text, zoom_ ? zoom_() : 1);
  OpenBox(*box, parent_);
}

}  // namespace skorvane::ui

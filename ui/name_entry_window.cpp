#include "ui/name_entry_window.h"

#include <QCoreApplication>

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "ui/widget_look.h"
#include "ui/zoom.h"

namespace skorvane::ui {

NameEntryWindow::NameEntryWindow(QWidget& owner, std::function<void(const std::string&)> accepted,
                                 int zoom)
    : QDialog(&owner), accepted_(std::move(accepted)) {
  setObjectName(QStringLiteral("nameEntry"));
  MakeFixedTitlelessDialog(*this, 309, 88);
  SetColours(*this, palette().color(QPalette::WindowText), QColor(192, 192, 192));

  auto* prompt =
      new QLabel(QCoreApplication::translate("NameEntry", "Please input your name."), this);
  prompt->setObjectName(QStringLiteral("prompt"));
  prompt->setGeometry(2, 6, 307, 35);
  prompt->setFont(ArialFont(15.75));

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("okButton"));
  ok_->setGeometry(234, 2, 75, 35);
  ok_->setFont(ArialFont(18));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("nameField"));
  name_->setGeometry(4, 38, 303, 47);
  name_->setFont(ArialFont(24, true));
  SetColours(*name_, QColor(0, 255, 0), QColor(0, 0, 0));
  name_->setFrame(true);
  // Enter in the name box reaches the default button: OK.

  ZoomDialog(*this, zoom);
  FitThePrompt(*prompt, zoom);
  CentreOver(*this, owner);
  name_->setFocus();
}

void NameEntryWindow::FitThePrompt(QLabel& prompt, int zoom) {
  // The prompt stands left of OK. A prompt longer than the designed room
  // there (in some languages it is) moves OK to the right and widens the
  // window and the name box with it.
  const QFontMetrics metrics(prompt.font());
  const QString& text = prompt.text();
  const int promptEnd =
      prompt.x() + prompt.contentsRect().left() +
      std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
  const int okLeft = std::max(ok_->x(), promptEnd + 4 * zoom);
  if (okLeft == ok_->x()) return;
  const int grown = okLeft - ok_->x();
  setFixedSize(width() + grown, height());
  ok_->move(okLeft, ok_->y());
  name_->resize(name_->width() + grown, name_->height());
  prompt.resize(prompt.width() + grown, prompt.height());
}

void NameEntryWindow::OnOk() {
  // The callback runs while the dialog is still open, and gets the text as UTF-8, even when it is
  // empty.
  if (accepted_) accepted_(name_->text().toStdString());
  accept();
}

// QDialog routes both Escape and a close request here, so the empty body keeps the dialog open.
void NameEntryWindow::reject() {}

}  // namespace skorvane::ui

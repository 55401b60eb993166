#pragma once
// The game's modal message boxes: the application's title, one OK button, no icon.

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "match/message_box.h"

namespace skorvane::ui {

inline constexpr const char* MessageBoxTitle = "Skorvane!";

// The least width of a box, so that the window manager's title bar has room
// for the whole title beside its icon and buttons: the title in a bold face
// half as wide again, four buttons of 24 pixels and a margin at each end.
int MessageBoxMinimumWidth(const QString& title);

// The text a box shows for `text` as the match sends it: in the interface's
// language (the match sends its Japanese messages as they are, and they are
// translated here, in the "Messages" context, when a catalogue is installed;
// its English messages pass unchanged), with each carriage return and line
// feed as one line break.
QString MessageText(std::string_view text);

// A box of the game's own look for `text` (as MessageText shows it), at
// `zoom`, not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget& parent, std::string_view text, int zoom);
// The same box showing `shown` as it is.
std::unique_ptr<QMessageBox> MakeMessageBoxShowing(QWidget& parent, const QString& shown, int zoom);

class QtMessageBoxes final : public MessageBoxes {
 public:
  // `zoom`, when given, tells the game's zoom as each box opens: the box's
  // text and button grow with it.
  explicit QtMessageBoxes(QWidget& parent, std::function<int()> zoom = {})
      : parent_(parent), zoom_(std::move(zoom)) {}
  void Show(std::string_view text) override;

 private:
  QWidget& parent_;
  std::function<int()> zoom_;
};

}  // namespace skorvane::ui

#pragma once
// The game's modal message boxes: the application's title, one OK button, no icon.

#include <QWidget>
#include <functional>

#include "match/message_box.h"

namespace skorvane::ui {

inline constexpr const char* MessageBoxTitle = "Skorvane!";

class QtMessageBoxes final : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget& parent) : parent_(parent) {}
  void Show(std::string_view text) override;

 private:
  QWidget& parent_;
};

}  // namespace skorvane::ui

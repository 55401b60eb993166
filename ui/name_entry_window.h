#pragma once
// NameEntryWindow: asks for the player's name after a new record. No title bar and
// no close box: OK (or Enter) is the way out. It keeps its designed size unless
// the prompt needs more room beside OK, and then grows to the right.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

namespace skorvane::ui {

class NameEntryWindow final : public QDialog {
 public:
  // `accepted` receives the name exactly as typed when OK is pressed.
  NameEntryWindow(QWidget& owner, std::function<void(const std::string& name)> accepted,
                  int zoom = 1);

  QLineEdit& NameField() { return *name_; }
  QPushButton& OkButton() { return *ok_; }

 protected:
  void reject() override;  // Escape does not skip the name

 private:
  void FitThePrompt(QLabel& prompt, int zoom);
  void OnOk();

  QLineEdit* name_;
  QPushButton* ok_;
  std::function<void(const std::string&)> accepted_;
};

}  // namespace skorvane::ui

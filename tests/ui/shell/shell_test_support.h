#pragma once
// Helpers for the shell's widget tests: a main window on a fresh program
// folder with recording open and exit handlers, and a script that answers the
// modal windows as they open.

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "match/label.h"
#include "ui/game_shell.h"

namespace skorvane::ui {

// A widget or action of the window by its object name, for the tests alone
// (the game holds its own by typed reference). One that is not there ends the
// test program with its name. A match label goes by its NameOf.
QLabel& LabelNamed(QWidget& window, std::string_view name);
QAction& ActionNamed(QWidget& window, const char* name);
inline QLabel& LabelNamed(QWidget& window, MatchLabel label) {
  return LabelNamed(window, NameOf(label));
}
// The game's own area in the main window: the panel with the rink on it.
inline QWidget* GameArea(QWidget& window) {
  return window.findChild<QWidget*>(QStringLiteral("gameArea"));
}
inline QLabel& LabelNamed(GameShell& game, std::string_view name) {
  return LabelNamed(game.Window(), name);
}
inline QLabel& LabelNamed(GameShell& game, MatchLabel label) {
  return LabelNamed(game.Window(), label);
}
inline QAction& ActionNamed(GameShell& game, const char* name) {
  return ActionNamed(game.Window(), name);
}

}  // namespace skorvane::ui

namespace skorvane::ui::testing {

// A main window as the game builds it, on a program folder of its own; the
// help page and the exit are only recorded.
class ShellHarness {
 public:
  ShellHarness();
  ~ShellHarness();

  // A new window on the folder: built, loaded, shown and exposed. Any earlier
  // window is discarded first.
  // `adjust` may change the options the window is built with.
  GameShell& Open(const std::function<void(ShellOptions&)>& adjust = {});
  GameShell& Window() { return *window_; }
  void Discard() { window_.reset(); }

  QString Folder() const { return folder_.path(); }
  const std::vector<QUrl>& Opened() const { return opened_; }
  int Exits() const { return exits_; }

 private:
  QTemporaryDir folder_;
  std::vector<QUrl> opened_;
  int exits_ = 0;
  std::unique_ptr<GameShell> window_;
};

// Answers modal windows in order. Each time a new modal window is on top, the
// next step runs with it; a modal window with no step left is recorded as
// unexpected and dismissed, so that a test never hangs.
class ModalScript {
 public:
  using Step = std::function<void(QWidget& modal)>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  ModalScript& Then(Step step);
  ModalScript& ThenOk() { return Then(ClickOk); }

  // One entry per modal window seen: a message box's text, else the window's
  // object name; "unexpected: ..." when no step was left for it.
  const std::vector<QString>& Seen() const { return seen_; }
  bool Done() const { return steps_.empty(); }

  // Presses the OK button of a message box, or accepts another dialog.
  static void ClickOk(QWidget& modal);

 private:
  void Poll();

  QTimer poll_;
  std::deque<Step> steps_;
  std::vector<QString> seen_;
};

// Whether two images agree on every pixel of `area`.
bool SameInside(const QImage& a, const QImage& b, const QRect& area);

// One timeout of a QTimer, delivered now, as if its interval had run out.
void FireTimeout(QTimer& timer);

// Runs the event loop until `done` holds, for at most `limitMs` (a guard
// against a hang, not a measure). Returns whether it held.
bool ProcessUntil(const std::function<bool()>& done, int limitMs = 5000);

}  // namespace skorvane::ui::testing

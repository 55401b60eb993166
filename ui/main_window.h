#pragma once
// Main, the game's window: the rink with its overlay messages on a navy side
// panel with the scores, the clock and the level, and the menu bar. It only
// shows and forwards: every press, move, click and command goes to the
// handlers it is given (the game is assembled around it in ui/game_shell).

#include <QLabel>
#include <QMainWindow>
#include <QPoint>
#include <cstdint>
#include <functional>

#include "ui/rink_surfaces_view.h"

class QAction;

namespace skorvane::ui {

// What the window's input and commands do.
struct MainWindowCommands {
  PointerHandlers pointer;                  // presses and moves over picRink 0 and 2
  std::function<void()> timeLabelClicked;   // lblTimeRest_Click
  std::function<void()> start;              // Game > Start (F2)
  std::function<void()> records;            // Game > Records
  std::function<void()> exit;               // Game > Exit, and closing the window
  std::function<void(std::int16_t)> level;  // Level > Level n
  std::function<void()> contents;           // Help > Open help (F1)
  std::function<void()> version;            // Help > About
};

class MainWindow final : public QMainWindow {
 public:
  // `visibleRink` is the surface the rink view paints; it must outlive the window.
  MainWindow(const QImage& visibleRink, MainWindowCommands commands);

  RinkView& picRink0() { return *rink_; }
  SidePanel& picRink2() { return *panel_; }
  QLabel& LabelNamed(const char* name);
  QAction& ActionNamed(const char* name);
  // The top-left corner of picRink `element` (a Surface) in the client area.
  QPoint SurfaceOrigin(std::int16_t element) const;
  // The window's one size when it is not maximised: the client area under
  // the menu bar.
  QSize NormalSize() const { return normalSize_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildPanel(const QImage& visibleRink);
  void BuildMenus();

  MainWindowCommands commands_;
  SidePanel* panel_ = nullptr;
  RinkView* rink_ = nullptr;
  QSize normalSize_;
};

}  // namespace skorvane::ui

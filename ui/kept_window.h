#pragma once
// What the main window shows of the live game, taken before another match
// shows in it (a replay, a match against a friend) and put back once it has
// ended: the rink's picture, the match's labels as they stood (text, shown,
// colour) and the panel's pause hint.

#include <QPalette>
#include <QString>

#include "match/label.h"
#include "ui/main_window.h"
#include "ui/rink_renderer.h"
#include "ui/screen_rink.h"

namespace skorvane::ui {

class KeptWindow {
 public:
  KeptWindow(MainWindow& window, const RinkRenderer& renderer);
  // Puts everything back, the whole rink repainted.
  void PutBack(ScreenRink& screen);

 private:
  struct LabelState {
    QString text;
    bool shown = false;
    QPalette palette;
  };

  MainWindow& window_;
  RinkRenderer::Picture picture_;
  PerMatchLabel<LabelState> labels_{};
  QString pauseHint_;
};

}  // namespace skorvane::ui

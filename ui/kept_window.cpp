/*
 * Holds the window's label texts, palettes and visibility, with the rink's picture, from
 * construction until PutBack writes them back.
 */
#include "ui/kept_window.h"

#include <QLabel>

namespace skorvane::ui {

KeptWindow::KeptWindow(MainWindow& window, const RinkRenderer& renderer)
    : window_(window), picture_(renderer.Take()), pauseHint_(window.PauseHint().text()) {
  for (const MatchLabel which : AllMatchLabels) {
    const QLabel& label = window_.Label(which);
    // isHidden gives the label's own state; isVisible would also be false whenever the window
    // itself is not shown.
    labels_[which] = {label.text(), !label.isHidden(), label.palette()};
  }
}

void KeptWindow::PutBack(ScreenRink& screen) {
  window_.PauseHint().setText(pauseHint_);
  for (const MatchLabel which : AllMatchLabels) {
    QLabel& label = window_.Label(which);
    label.setText(labels_[which].text);
    label.setPalette(labels_[which].palette);
    label.setVisible(labels_[which].shown);
  }
  screen.Put(picture_);
  window_.Rink().update();
}

}  // namespace skorvane::ui

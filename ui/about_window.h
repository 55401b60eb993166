#pragma once
// AboutWindow, the About window: title, version, the product line and the
// attribution, and an owl emblem that blinks when clicked.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdint>

namespace skorvane::ui {

class AboutWindow final : public QDialog {
 public:
  // `frameCounter` lives as long as the program: an animation cut short by
  // closing the window goes on from there next time.
  AboutWindow(int& frameCounter, QWidget* owner, int zoom = 1);

  QTimer& AnimationTimer() { return timer_; }
  const QImage& Emblem() const { return emblem_; }
  QLabel& VersionLabel() { return *version_; }
  QPushButton& OkButton() { return *ok_; }
  // A click on the emblem: starts the animation unless it runs.
  void OnEmblemClicked();

 private:
  void OnAnimationTick();
  // The emblem as it stands, each of its pixels a square of the window's zoom.
  void ShowEmblem();

  int& frameCounter_;
  QImage emblem_;
  QImage strip_;
  QLabel* emblemLabel_;
  QLabel* version_;
  QPushButton* ok_;
  QTimer timer_;
  int zoom_;
};

}  // namespace skorvane::ui

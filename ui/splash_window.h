#pragma once
// SplashWindow: the splash shown while the game starts. It closes by its sixth
// one-second tick or at once on a click or a key, and then shows the main window.

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace skorvane::ui {

class SplashWindow final : public QWidget {
 public:
  // `closed` runs once, when the splash closes (it shows the main window).
  // At `zoom` the picture's pixels are squares of that size.
  explicit SplashWindow(std::function<void()> closed, int zoom = 1);

  int Ticks() const { return ticks_; }
  QTimer& CloseTimer() { return timer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnCloseTimerTick();
  void CloseSplash();

  QImage picture_;
  QTimer timer_;
  int ticks_ = 0;
  bool closed_ = false;
  std::function<void()> onClosed_;
  int zoom_;
};

}  // namespace skorvane::ui

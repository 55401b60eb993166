// skorvane_floor: the least a window like the game's can cost. A window of the
// game's size whose 25 ms precise timer moves a square over a 240 x 400 image
// and repaints all of it; nothing else. bench/game/measure.py runs it beside
// the game to compare CPU time and memory. `--scale N` (1, 2 or 3) zooms it as
// the game zooms: the window N times its size and the image drawn N times
// larger, nearest-neighbour, each of its pixels an N x N square. At exit
// (closing the window) it prints a "tick <start ns> <end ns> 0" line per timer
// call, CLOCK_MONOTONIC nanoseconds, as skorvane_probe does.
// skorvane_floor_dressed adds the game's menus, labels and a sound to the same
// window.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "bench/game/floor_rink.h"

namespace {

using namespace skorvane::bench;

class FloorWindow final : public QWidget {
 public:
  explicit FloorWindow(int scale) : scale_(scale) {
    setWindowTitle(QStringLiteral("Skorvane floor"));
    setFixedSize(333 * scale, 465 * scale);  // the game's window: client area and menu bar
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(25);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
  }

  void PrintStamps() const { calls_.Print(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Without smooth transformation a scaled image is drawn nearest-neighbour.
    QPainter painter(this);
    painter.drawImage(RinkArea(), rink_.Image());
  }

 private:
  static constexpr QPoint Origin{40, 35};

  QRect RinkArea() const { return QRect(Origin * scale_, rink_.Image().size() * scale_); }

  void Tick() {
    const std::int64_t start = NowNs();
    rink_.Step();
    update(RinkArea());
    calls_.Record(start, NowNs());
  }

  const int scale_;
  WalkingSquare rink_;
  QTimer timer_;
  TimerCalls calls_;
};

}  // namespace

int main(int argc, char** argv) {
  const int scale = TakeScale(argc, argv);
  QApplication app(argc, argv);
  FloorWindow window(scale);
  window.show();
  const int status = QApplication::exec();
  window.PrintStamps();
  std::fflush(nullptr);
  return status;
}

// skorvane_floor: the least a window like the game's can cost. A window of the
// game's size whose 25 ms precise timer moves a square over a 240 x 400 image
// and repaints all of it; nothing else. bench/game/measure.py runs it beside
// the game to compare CPU time and memory. At exit (closing the window) it
// prints a "tick <start ns> <end ns> 0" line per timer call, CLOCK_MONOTONIC
// nanoseconds, as skorvane_probe does. skorvane_floor_dressed adds the game's
// menus, labels and a sound to the same window.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "floor_rink.h"

namespace {

using namespace skorvane::bench;

class FloorWindow final : public QWidget {
 public:
  FloorWindow() {
    setWindowTitle(QStringLiteral("Skorvane floor"));
    setFixedSize(333, 465);  // the game's window: client area and menu bar
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(25);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
  }

  void PrintStamps() const { calls_.Print(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(Origin, rink_.Image());
  }

 private:
  static constexpr QPoint Origin{40, 35};

  void Tick() {
    const std::int64_t start = NowNs();
    rink_.Step();
    update(QRect(Origin, rink_.Image().size()));
    calls_.Record(start, NowNs());
  }

  WalkingSquare rink_;
  QTimer timer_;
  TimerCalls calls_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FloorWindow window;
  window.show();
  const int status = QApplication::exec();
  window.PrintStamps();
  std::fflush(nullptr);
  return status;
}

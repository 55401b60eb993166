// skorvane_floor: the least a window like the game's can cost. A window of the
// game's size whose 25 ms precise timer moves a square over a 240 x 400 image
// and repaints all of it; nothing else. bench/game/measure.py runs it beside
// the game to compare CPU time and memory. At exit (closing the window) it
// prints a "tick <start ns> <end ns> 0" line per timer call, CLOCK_MONOTONIC
// nanoseconds, as skorvane_probe does.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

class FloorWindow final : public QWidget {
 public:
  FloorWindow() : image_(240, 400, QImage::Format_RGB32) {
    setWindowTitle(QStringLiteral("Skorvane floor"));
    setFixedSize(333, 465);  // the game's window: client area and menu bar
    image_.fill(Qt::white);
    stamps_.reserve(200000);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(25);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
  }

  void PrintStamps() const {
    for (const Stamp& stamp : stamps_) {
      std::printf("tick %lld %lld 0\n", static_cast<long long>(stamp.start), static_cast<long long>(stamp.end));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(Origin, image_);
  }

 private:
  static constexpr QPoint Origin{40, 35};

  static std::int64_t NowNs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  }

  void Tick() {
    const std::int64_t start = NowNs();
    // A puck-sized square walks across the rink image, which is then
    // repainted whole.
    image_.fill(Qt::white);
    step_ = (step_ + 1) % 380;
    QPainter painter(&image_);
    painter.fillRect(QRect(step_ % 220, step_, 20, 20), Qt::darkGray);
    painter.end();
    update(QRect(Origin, image_.size()));
    if (stamps_.size() < stamps_.capacity()) stamps_.push_back({start, NowNs()});
  }

  QImage image_;
  QTimer timer_;
  struct Stamp {
    std::int64_t start, end;
  };
  std::vector<Stamp> stamps_;
  int step_ = 0;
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

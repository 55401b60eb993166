// skorvane_probe: the game exactly as `skorvane` starts it (same library, same
// main window, same start-up), plus a watcher on the simulation timer that
// stamps the steady clock when each tick's timer event arrives and when the
// tick has returned. At exit (Game > Exit, or closing the window) it prints
// one line per tick for bench/game/measure.py:
//   tick <start ns> <end ns> <box>
// Times are CLOCK_MONOTONIC nanoseconds, the clock of time.monotonic_ns(); box
// is 1 when the tick opened a dialog (a goal's message), and so lasted as long
// as the player took to answer it, else 0.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "ui/main_window.h"
#include "ui/start_up.h"

namespace {

std::int64_t NowNs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

// Fixed room for about 80 minutes of ticks, taken once: nothing is allocated
// while the game runs.
class TickStamps {
 public:
  TickStamps() { ticks_.reserve(Capacity); }

  void Started() {
    started_ = NowNs();
    box_ = false;
  }
  void DialogShown() {
    if (started_ != 0) box_ = true;
  }
  void Returned() {
    if (started_ != 0 && ticks_.size() < Capacity) ticks_.push_back({started_, NowNs(), box_});
    started_ = 0;
  }

  void Print() const {
    for (const Tick& tick : ticks_) {
      std::printf("tick %lld %lld %d\n", static_cast<long long>(tick.start), static_cast<long long>(tick.end),
                  tick.box ? 1 : 0);
    }
  }

 private:
  struct Tick {
    std::int64_t start, end;
    bool box;
  };
  static constexpr std::size_t Capacity = 200000;
  std::vector<Tick> ticks_;
  std::int64_t started_ = 0;
  bool box_ = false;
};

// Sees the simulation timer's timer events before the timer does, the start of
// each tick, and dialogs being shown. Installed on the application, it
// watches without touching the timer.
class TickStartWatcher final : public QObject {
 public:
  TickStartWatcher(const QObject& timer, TickStamps& stamps) : timer_(timer), stamps_(stamps) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &timer_ && event->type() == QEvent::Timer) {
      stamps_.Started();
    } else if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched) != nullptr) {
      stamps_.DialogShown();
    }
    return false;
  }

 private:
  const QObject& timer_;
  TickStamps& stamps_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace skorvane::ui;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Skorvane"));

  TickStamps stamps;
  std::unique_ptr<TickStartWatcher> watcher;
  StartUpOptions start;
  // The sounds and records of the build's own game folder.
  start.programFolder = QStringLiteral(SKORVANE_PROGRAM_FOLDER);
  start.windowCreated = [&](MainWindow& main) {
    // The timer event marks a tick's start; the timeout slot, connected after
    // the timer's own handler, runs once the tick has returned.
    const QTimer& simulation = main.timMain().Underlying();
    watcher = std::make_unique<TickStartWatcher>(simulation, stamps);
    app.installEventFilter(watcher.get());
    QObject::connect(&simulation, &QTimer::timeout, &app, [&stamps] { stamps.Returned(); });
  };
  start.beforeExit = [&stamps] { stamps.Print(); };
  return RunGame(start);
}

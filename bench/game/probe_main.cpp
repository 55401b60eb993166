// skorvane_probe: the game exactly as `skorvane` starts it (same library, same
// main window, same start-up, the same command line: --seed N, --scale N and
// Qt's own options), plus watchers, for bench/game/measure.py.
//
// Ticks: the steady clock when each simulation timer event arrives and when
// the tick has returned. At exit (Game > Exit, or closing the window) one line
// per tick:
//   tick <start ns> <end ns> <box>
// box is 1 when the tick opened a dialog (a goal's message), and so lasted as
// long as the player took to answer it, else 0.
//
// Input latency: each pointer move as the main window receives it, and each
// repaint of the rink (Rink) that covers the player's mallet, stamped when
// the window's repaint holding it has been handed to the X server:
//   move <ns> <global x> <global y> <live>
//   frame <painted ns> <shown ns> <mallet x> <mallet y> <inside an update>
//   zoom <widget pixels per rink pixel> <device pixels per widget pixel>
//   rink <global x> <global y>
// live is 1 while the simulation timer runs (the mallet follows the pointer
// only then); a frame shows the mallet, in rink pixels, where the last tick
// before it left it. The last two lines place and size the rink on the
// screen, in the moves' own coordinates, to check a frame's mallet against
// the moves. Times are CLOCK_MONOTONIC nanoseconds, the clock of
// time.monotonic_ns().

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sim/rink_model.h"
#include "ui/command_line.h"
#include "ui/game_shell.h"
#include "ui/start_up.h"

namespace {

std::int64_t NowNs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

// How many of the rink widget's pixels one rink pixel takes: 1 unless the
// game is zoomed.
double RinkZoom(const QWidget& rink) {
  return rink.width() / static_cast<double>(skorvane::RinkWidth);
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
      std::printf("tick %lld %lld %d\n", static_cast<long long>(tick.start),
                  static_cast<long long>(tick.end), tick.box ? 1 : 0);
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

// Pointer moves and the rink's frames that show the player's mallet, in room
// taken once, as the ticks are.
class LatencyStamps {
 public:
  LatencyStamps() {
    moves_.reserve(MoveCapacity);
    frames_.reserve(FrameCapacity);
    pending_.reserve(16);
  }

  void Moved(std::int64_t at, const QPointF& global, bool live) {
    if (moves_.size() < MoveCapacity) moves_.push_back({at, global.x(), global.y(), live});
  }

  // A repaint of the rink that covers the mallet at (x, y). Inside the
  // window's update it is shown when that update returns; otherwise at once.
  void Painted(std::int64_t at, float x, float y, bool insideUpdate) {
    if (insideUpdate) {
      if (pending_.size() < pending_.capacity()) pending_.push_back({at, 0, x, y, true});
    } else if (frames_.size() < FrameCapacity) {
      frames_.push_back({at, at, x, y, false});
    }
  }
  void UpdateReturned(std::int64_t at) {
    for (Frame& frame : pending_) {
      frame.shown = at;
      if (frames_.size() < FrameCapacity) frames_.push_back(frame);
    }
    pending_.clear();
  }

  void Print(double zoom, double devicePixels, const QPoint& rinkOnScreen) const {
    for (const Move& move : moves_) {
      std::printf("move %lld %.3f %.3f %d\n", static_cast<long long>(move.at), move.x, move.y,
                  move.live ? 1 : 0);
    }
    for (const Frame& frame : frames_) {
      std::printf("frame %lld %lld %.9g %.9g %d\n", static_cast<long long>(frame.painted),
                  static_cast<long long>(frame.shown), static_cast<double>(frame.x),
                  static_cast<double>(frame.y), frame.insideUpdate ? 1 : 0);
    }
    std::printf("zoom %.9g %.9g\n", zoom, devicePixels);
    std::printf("rink %d %d\n", rinkOnScreen.x(), rinkOnScreen.y());
  }

 private:
  struct Move {
    std::int64_t at;
    double x, y;
    bool live;
  };
  struct Frame {
    std::int64_t painted, shown;
    float x, y;
    bool insideUpdate;
  };
  static constexpr std::size_t MoveCapacity = 300000;
  static constexpr std::size_t FrameCapacity = 200000;
  std::vector<Move> moves_;
  std::vector<Frame> frames_;
  std::vector<Frame> pending_;  // the repaints of the update under way, a few at most
};

// Installed on the application, it sees events before their receivers and
// watches without changing what they do:
// - the simulation timer's timer events, the start of each tick, and dialogs
//   being shown;
// - pointer moves reaching the main window, before any widget has them;
// - the rink's paint events, and the window's updates that contain them: an
//   update is delivered here, so that the moment it returns, its repaints
//   handed to the X server, can be stamped.
class ProbeWatcher final : public QObject {
 public:
  ProbeWatcher(skorvane::ui::GameShell& game, TickStamps& ticks, LatencyStamps& latency)
      : game_(game),
        main_(game.Window()),
        timer_(game.SimulationTimer().Underlying()),
        ticks_(ticks),
        latency_(latency) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Timer:
        if (watched == &timer_) ticks_.Started();
        break;
      case QEvent::Show:
        if (qobject_cast<QDialog*>(watched) != nullptr) ticks_.DialogShown();
        break;
      case QEvent::MouseMove:
        if (watched->isWindowType() && watched == main_.windowHandle()) {
          latency_.Moved(NowNs(), static_cast<QMouseEvent*>(event)->globalPosition(),
                         game_.SimulationTimer().IsEnabled());
        }
        break;
      case QEvent::Paint:
        if (watched == &main_.Rink()) RinkPainting(*static_cast<QPaintEvent*>(event));
        break;
      case QEvent::UpdateRequest:
        if (updates_ == 0 && (watched == &main_ || watched == main_.windowHandle())) {
          // Delivered here as the application would deliver it; only the
          // window's own event filters (the menu bar's) are passed by, and
          // they take no part in an update.
          ++updates_;
          const bool done = watched->event(event);
          --updates_;
          latency_.UpdateReturned(NowNs());
          return done;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void RinkPainting(const QPaintEvent& paint) {
    // The rink's image already holds what the last tick drew; the paint
    // region is in the rink widget's pixels, the mallet in the rink's.
    const skorvane::Mallet& mallet = game_.GameState().Model().mallets[skorvane::PlayerMallet];
    const double zoom = RinkZoom(main_.Rink());
    const QPoint centre(static_cast<int>(mallet.X * zoom), static_cast<int>(mallet.Y * zoom));
    if (paint.region().contains(centre))
      latency_.Painted(NowNs(), mallet.X, mallet.Y, updates_ > 0);
  }

  skorvane::ui::GameShell& game_;
  skorvane::ui::MainWindow& main_;
  const QObject& timer_;
  TickStamps& ticks_;
  LatencyStamps& latency_;
  int updates_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace skorvane::ui;
  // The command line read as skorvane reads it: --version, --help and a
  // refused option end the program before Qt starts; Qt gets the rest.
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto status = AnswerEarly(line)) return *status;
  std::vector<char*> qtArgs = QtArguments(argv, line);
  int qtArgc = static_cast<int>(qtArgs.size()) - 1;
  QApplication app(qtArgc, qtArgs.data());
  QApplication::setApplicationName(QStringLiteral("Skorvane"));

  TickStamps ticks;
  LatencyStamps latency;
  GameShell* game = nullptr;
  std::unique_ptr<ProbeWatcher> watcher;
  StartUpOptions start;
  // The sounds and records of the build's own game folder.
  start.programFolder = QStringLiteral(SKORVANE_PROGRAM_FOLDER);
  start.seed = line.seed;
  start.scale = line.scale;
  start.windowCreated = [&](GameShell& shell) {
    // The timer event marks a tick's start; the timeout slot, connected after
    // the timer's own handler, runs once the tick has returned.
    game = &shell;
    watcher = std::make_unique<ProbeWatcher>(shell, ticks, latency);
    app.installEventFilter(watcher.get());
    QObject::connect(&shell.SimulationTimer().Underlying(), &QTimer::timeout, &app,
                     [&ticks] { ticks.Returned(); });
  };
  start.beforeExit = [&] {
    ticks.Print();
    const QWidget& rink = game->Rink();
    latency.Print(RinkZoom(rink), rink.devicePixelRatioF(), rink.mapToGlobal(QPoint(0, 0)));
  };
  return RunGame(start);
}

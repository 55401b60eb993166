#pragma once
// Watching a replay in the main window: the recorded match plays at its
// recorded pace through the real rules on the window's own rink, labels and
// sounds, its boxes and windows showing and closing at their recorded times
// without taking input. A "REPLAY" notice says how to stop. Any click, F2 or
// Esc ends it; Space or P pauses it; the right arrow doubles its speed, the
// left arrow brings it back to 1x. When it ends the rink, the labels and the
// live game are as they were; the records are never touched (the replay's
// are a copy in memory).

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "match/label.h"
#include "replay/replay_player.h"
#include "ui/main_window.h"
#include "ui/rink_renderer.h"
#include "ui/screen_rink.h"

class QEventLoop;

namespace skorvane::ui {

class ReplayViewer final : public QObject, private replay::PlaybackView {
 public:
  struct Parts {
    MainWindow& window;
    RinkRenderer& renderer;
    ScreenRink& screen;
    SoundCues& sounds;
    MatchLabels labels;  // the match's labels over the window's, whose widgets are put back
    std::function<int()> zoom;
  };
  explicit ReplayViewer(Parts parts);
  ~ReplayViewer() override;

  // Plays `replay` in the window; returns when it has ended or was stopped,
  // with everything put back.
  replay::PlaybackResult Watch(const replay::Replay& replay);
  bool Watching() const { return watching_; }

  // What the keys and clicks do while watching.
  void Stop();
  void TogglePause();
  void Faster();
  void NormalSpeed();
  bool Paused() const { return paused_; }
  int Speed() const { return speed_; }
  // The boxes and windows of the recorded match open now, innermost last.
  const std::vector<QPointer<QWidget>>& Shown() const { return shown_; }

  static constexpr int FastestSpeed = 16;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool WaitUntil(std::int64_t ms) override;
  void BoxShown(std::string_view text) override;
  void WindowShown(replay::RecordedWindow window, const Records& records) override;
  void Closed(std::optional<std::string_view> name) override;

  // The replay's own time now, in its milliseconds.
  double ReplayNow() const;
  // The replay's time stands where it is; its pace changes from here.
  void Rebase();
  void ShowNotice();
  void Wake();
  void Open(std::unique_ptr<QWidget> widget);

  // How long calls due at once may run before the window's events are looked at.
  static constexpr qint64 InputEveryMs = 5;

  Parts parts_;
  QElapsedTimer sinceInput_;
  bool watching_ = false;
  bool stopped_ = false;
  bool paused_ = false;
  int speed_ = 1;
  double baseMs_ = 0;        // the replay's time at the last change of pace
  QElapsedTimer sinceBase_;  // real time since then
  QEventLoop* waiting_ = nullptr;
  std::vector<QPointer<QWidget>> shown_;
  int owlFrame_ = 0;
};

}  // namespace skorvane::ui

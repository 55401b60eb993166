#pragma once
// Watching a replay in the main window: the recorded match plays at its
// recorded pace through the real rules on the window's own rink, labels and
// sounds, its boxes and windows showing and closing at their recorded times
// without taking input, each standing at most two seconds not paused (see
// replay/playback_pace.h). A "REPLAY" notice stands at the top of the rink
// and the replay's keys below it, on the panel, whose pause hint gives the
// replay's pause key meanwhile. A click on the rink or the panel, F2 or Esc
// ends it; Space or P pauses it; the right arrow doubles its speed and skips
// the rest of a box's wait, the left arrow brings it back to 1x. The menus,
// the zoom and the window's other keys work meanwhile: a command that cannot
// run beside the replay ends it first (StopThen). When it ends the rink, the
// labels and the live game are as they were; the records are never touched
// (the replay's are a copy in memory).

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <optional>
#include "match/label.h"
#include "replay/playback_pace.h"
#include "replay/replay_player.h"
#include "replay/replay_shelf.h"
#include "ui/main_window.h"
#include "ui/rink_renderer.h"
#include "ui/screen_rink.h"
#include "ui/side_words.h"

class QEventLoop;
class QKeyEvent;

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
    // Shows the rink as the guest of a match between two players saw it, or
    // as usual (see FriendMatchParts::turn).
    std::function<void(bool)> turn;
    QString soundFolder;  // the cues' WAV files, for a film
  };
  explicit ReplayViewer(Parts parts);
  ~ReplayViewer() override;

  // Plays `replay` in the window; returns when it has ended or was stopped,
  // with everything put back, and once the command StopThen was given has
  // run. A match between two players plays from `side`'s view (the host's
  // when none is known): the guest's turned, the panel and the boxes in that
  // player's words.
  replay::PlaybackResult Watch(const replay::Replay& replay,
                               std::optional<replay::PlayedSide> side = std::nullopt);
  bool Watching() const { return watching_; }

  // What the keys and clicks do while watching.
  void Stop();
  void TogglePause();
  // Doubles the speed and skips the rest of the wait of the boxes standing.
  void Faster();
  void NormalSpeed();
  bool Paused() const { return pace_.Paused(); }
  int Speed() const { return pace_.Speed(); }
  // Whether the innermost box showing goes on to its answer as soon as the
  // replay runs.
  bool BoxSkipped() const { return pace_.InnermostSkipped(); }
  // The boxes and windows of the recorded match open now, innermost last.
  const std::vector<QPointer<QWidget>>& Shown() const { return shown_; }

  // Ends the replay and then runs `command`, once everything is put back (at
  // once when no replay plays). A later command takes the place of one still
  // waiting.
  void StopThen(std::function<void()> command);
  // Runs `run` (a window of the live game's own, open over the replay) with
  // the replay standing still meanwhile: it goes on from where it stood.
  void HeldWhile(const std::function<void()>& run);

  // Game > Save as Video (Ctrl+S) while watching: asks where (`ask`, a file
  // dialog when empty; an empty answer does nothing), then writes the replay
  // watched as a WebM film (see ui/video_export.h) from the side it is
  // watched from, with a progress bar that cancels it; the replay stands
  // still meanwhile and goes on afterwards. A film that cannot be written is
  // said in a box. Nothing while no replay plays.
  void SaveAsVideo(const std::function<QString()>& ask = {});

  static constexpr int FastestSpeed = replay::PlaybackPace::FastestSpeed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool WaitUntil(std::int64_t ms) override;
  void BoxShown(std::string_view text) override;
  void WindowShown(replay::RecordedWindow window, const Records& records) override;
  void Closed(std::optional<std::string_view> name) override;

  // The wall clock the pace goes by, in ms since the replay began.
  double WallMs() const;
  void ShowNotice();
  // Whether `widget` is the game's rink or panel (or on them); one of the
  // replay's own boxes; in the main window outside its menu bar.
  bool OnGame(const QWidget& widget) const;
  bool OfReplay(const QWidget& widget) const;
  bool InWindow(const QWidget& widget) const;
  // Whether the key goes to the replay: one of its keys, pressed on the main
  // window or on a box of the replay's while no menu is open.
  bool ReplayKey(const QWidget& widget, const QKeyEvent& key) const;
  void Wake();
  void Open(std::unique_ptr<QWidget> widget);

  // How long calls due at once may run before the window's events are looked at.
  static constexpr qint64 InputEveryMs = 5;

  Parts parts_;
  std::optional<MatchPlayers> players_;     // a match between two players, from one side
  const replay::Replay* replay_ = nullptr;  // the one watched
  std::optional<replay::PlayedSide> side_;
  QElapsedTimer sinceInput_;
  bool watching_ = false;
  bool stopped_ = false;
  replay::PlaybackPace pace_;
  QElapsedTimer wall_;          // since the replay began
  std::function<void()> then_;  // to run once the replay has ended
  QEventLoop* waiting_ = nullptr;
  std::vector<QPointer<QWidget>> shown_;
  int owlFrame_ = 0;
};

}  // namespace skorvane::ui

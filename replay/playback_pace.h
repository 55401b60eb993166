#pragma once
// The pace a replay is watched at: how the replay's own time (its recorded
// milliseconds) runs against the wall clock as the watcher pauses it, speeds
// it up and brings it back, and how long the recorded match's boxes and
// windows stand. At any speed a box stands at most LongestBoxMs of unpaused
// wall time, and the watcher may skip the rest of its wait at once. Either
// way the calls up to its answer then fall due at once: a skip changes when
// the calls come, never which calls come or their order, so the replay
// plays exactly as it would have played at its recorded pace.
//
// Plain numbers in and out: the window reads a wall clock, a test gives one
// of its own (milliseconds, from any origin, never going back).

#include <cstdint>
#include <optional>
#include <vector>

namespace skorvane::replay {

class PlaybackPace {
 public:
  // The longest a box or window stands, in wall milliseconds not paused.
  static constexpr double LongestBoxMs = 2000;
  static constexpr int FastestSpeed = 16;

  // The replay at its time 0 at `wallMs`, at 1x, not paused.
  explicit PlaybackPace(double wallMs = 0);

  // The replay's time at `wallMs`.
  double ReplayAt(double wallMs) const;
  // How long from `wallMs` until the call at `ms` of the replay is due: 0
  // when it is due now; none while paused (nothing falls due until the
  // watcher resumes). A box's end of standing may come first: ask again
  // after the time given.
  std::optional<double> WaitFor(std::int64_t ms, double wallMs);

  void TogglePause(double wallMs);
  // Doubles the speed, up to FastestSpeed.
  void Faster(double wallMs);
  void NormalSpeed(double wallMs);

  // A box or window of the recorded match opened over the others; the
  // innermost one closed.
  void BoxOpened(double wallMs);
  void BoxClosed();
  // The boxes and windows standing now go on to their answers at once.
  void SkipBoxes();

  bool Paused() const { return paused_; }
  int Speed() const { return speed_; }
  int BoxesOpen() const { return static_cast<int>(boxes_.size()); }
  // Whether the innermost box standing goes on to its answer as soon as the
  // replay runs, its wait skipped.
  bool InnermostSkipped() const { return !boxes_.empty() && boxes_.back().skipped; }

 private:
  struct Box {
    double openedActive;  // the active wall time at its opening
    bool skipped;
  };

  // The wall time spent not paused since the start.
  double ActiveAt(double wallMs) const;
  // Whether the calls due before the innermost box's answer come at once.
  bool Skipping(double wallMs) const;
  // The replay's time and the active time stand where they are at `wallMs`;
  // the pace changes from there.
  void Rebase(double wallMs);

  double baseMs_ = 0;      // the replay's time at baseWall_
  double baseWall_ = 0;    // the wall time of the last change of pace
  double baseActive_ = 0;  // the active time at baseWall_
  bool paused_ = false;
  int speed_ = 1;
  std::vector<Box> boxes_;  // outermost first
};

}  // namespace skorvane::replay

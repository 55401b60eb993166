#include "replay/playback_pace.h"

#include <algorithm>

namespace skorvane::replay {

namespace {

// A call is due once the replay's time is this near it: a wait worked out
// from the time left is not lost to the rounding of that time.
constexpr double DueWithinMs = 1e-6;

}  // namespace

PlaybackPace::PlaybackPace(double wallMs) : baseWall_(wallMs) {}

double PlaybackPace::ReplayAt(double wallMs) const {
  if (paused_) return baseMs_;
  return baseMs_ + (wallMs - baseWall_) * speed_;
}

double PlaybackPace::ActiveAt(double wallMs) const {
  if (paused_) return baseActive_;
  return baseActive_ + (wallMs - baseWall_);
}

void PlaybackPace::Rebase(double wallMs) {
  baseMs_ = ReplayAt(wallMs);
  baseActive_ = ActiveAt(wallMs);
  baseWall_ = wallMs;
}

bool PlaybackPace::Skipping(double wallMs) const {
  // The outermost box opened first: its standing ends first, and its answer
  // closes every box over it.
  const double active = ActiveAt(wallMs);
  return std::any_of(boxes_.begin(), boxes_.end(), [active](const Box& box) {
    return box.skipped || active - box.openedActive >= LongestBoxMs;
  });
}

std::optional<double> PlaybackPace::WaitFor(std::int64_t ms, double wallMs) {
  if (paused_) return std::nullopt;
  const double due = static_cast<double>(ms);
  if (Skipping(wallMs)) {
    // The replay's time jumps to the call; it goes on from there at its pace
    // once the box has closed.
    if (ReplayAt(wallMs) < due) {
      Rebase(wallMs);
      baseMs_ = due;
    }
    return 0.0;
  }
  const double now = ReplayAt(wallMs);
  if (now >= due - DueWithinMs) return 0.0;
  double wait = (due - now) / speed_;
  if (!boxes_.empty()) {
    wait = std::min(wait, boxes_.front().openedActive + LongestBoxMs - ActiveAt(wallMs));
  }
  return wait;
}

void PlaybackPace::TogglePause(double wallMs) {
  Rebase(wallMs);
  paused_ = !paused_;
}

void PlaybackPace::Faster(double wallMs) {
  Rebase(wallMs);
  speed_ = std::min(speed_ * 2, FastestSpeed);
}

void PlaybackPace::NormalSpeed(double wallMs) {
  Rebase(wallMs);
  speed_ = 1;
}

void PlaybackPace::BoxOpened(double wallMs) {
  boxes_.push_back(Box{.openedActive = ActiveAt(wallMs), .skipped = false});
}

void PlaybackPace::BoxClosed() {
  if (!boxes_.empty()) boxes_.pop_back();
}

void PlaybackPace::SkipBoxes() {
  for (Box& box : boxes_) box.skipped = true;
}

}  // namespace skorvane::replay

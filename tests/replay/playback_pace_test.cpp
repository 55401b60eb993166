// The pace a replay is watched at, in virtual wall time: the replay's time
// under pause and speed, a box that stands at most two seconds not paused at
// any speed, the rest of a box's wait skipped on request, and a whole match
// whose goal boxes stood half a minute each played through the real rules at
// that pace to the very states and outcome of its headless playback.

#include "replay/playback_pace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "replay/replay_player.h"
#include "tests/replay/recorded_rig.h"
#include "tests/support/case_name.h"

namespace skorvane::replay {
namespace {

constexpr double Longest = PlaybackPace::LongestBoxMs;

TEST(PlaybackPace, TheReplaysTimeFollowsPauseAndSpeed) {
  PlaybackPace pace(1000);  // the wall clock's origin is anywhere
  EXPECT_EQ(pace.ReplayAt(1500), 500);
  EXPECT_EQ(pace.WaitFor(800, 1500), 300.0);
  EXPECT_EQ(pace.WaitFor(400, 1500), 0.0);  // behind its time: due now
  pace.Faster(1500);
  pace.Faster(1500);
  EXPECT_EQ(pace.Speed(), 4);
  EXPECT_EQ(pace.ReplayAt(1600), 900);
  EXPECT_EQ(pace.WaitFor(1300, 1600), 100.0);
  pace.TogglePause(1600);
  EXPECT_EQ(pace.ReplayAt(9000), 900);
  EXPECT_EQ(pace.WaitFor(1300, 9000), std::nullopt);
  pace.TogglePause(9000);
  EXPECT_EQ(pace.ReplayAt(9100), 1300);
  pace.NormalSpeed(9100);
  EXPECT_EQ(pace.ReplayAt(9200), 1400);
  for (int i = 0; i < 10; ++i) pace.Faster(9200);
  EXPECT_EQ(pace.Speed(), PlaybackPace::FastestSpeed);
}

TEST(PlaybackPace, ABoxStandsAtMostItsLongestNotCountingPausesAndNestedBoxesCloseWithIt) {
  PlaybackPace pace(0);
  pace.BoxOpened(100);  // at 100 ms of the replay, its answer at 30 100
  EXPECT_EQ(pace.WaitFor(30'100, 100), Longest);
  pace.TogglePause(600);
  EXPECT_EQ(pace.WaitFor(30'100, 5600), std::nullopt);
  pace.TogglePause(5600);  // 500 ms stood, 5 s paused
  pace.BoxOpened(6000);    // another over it: the outer's end comes first
  EXPECT_EQ(pace.WaitFor(30'000, 6000), Longest - 900);
  // Its standing over, every call up to its answer is due at once, and the
  // replay's time stands at each.
  EXPECT_EQ(pace.WaitFor(29'000, 7100), 0.0);
  EXPECT_EQ(pace.ReplayAt(7100), 29'000);
  pace.BoxClosed();
  EXPECT_EQ(pace.WaitFor(30'100, 7100), 0.0);
  pace.BoxClosed();
  // After the answer the replay goes on at its pace from the answer's time.
  EXPECT_EQ(pace.WaitFor(30'150, 7100), 50.0);
  EXPECT_EQ(pace.BoxesOpen(), 0);
}

TEST(PlaybackPace, ASkipTakesTheBoxesStandingNowStraightToTheirAnswers) {
  PlaybackPace pace(0);
  pace.BoxOpened(10);
  pace.SkipBoxes();
  EXPECT_EQ(pace.WaitFor(20'000, 10), 0.0);
  pace.BoxClosed();
  pace.BoxOpened(10);  // a later box stands its own time again
  EXPECT_EQ(pace.WaitFor(40'000, 10), Longest);
}

// Watches a playback on a wall clock of its own: each wait is the pace's,
// added to the clock at once. Keeps each box's standing.
class PacedView final : public PlaybackView {
 public:
  struct Stand {
    std::int64_t openedMs = 0, closedMs = 0;  // the replay's times
    double openedWall = 0, closedWall = 0;
    std::size_t depth = 0;  // boxes under it
  };
  struct Script {
    int faster = 0;            // → pressed this many times at the start
    bool skipEachBox = false;  // → pressed as each box opens
    double pauseInFirstBoxMs = 0;
  };

  explicit PacedView(Script script) : script_(script) {
    for (int i = 0; i < script_.faster; ++i) pace_.Faster(wall_);
  }

  bool WaitUntil(std::int64_t ms) override {
    while (true) {
      const std::optional<double> wait = pace_.WaitFor(ms, wall_);
      if (!wait) {  // paused: resumed after its time
        wall_ += script_.pauseInFirstBoxMs;
        pace_.TogglePause(wall_);
        continue;
      }
      EXPECT_GE(*wait, 0.0);
      if (*wait <= 0) break;
      wall_ += *wait;
    }
    lastMs_ = ms;
    return true;
  }
  void BoxShown(std::string_view) override { Opened(); }
  void WindowShown(RecordedWindow, const Records&) override { Opened(); }
  void Closed(std::optional<std::string_view>) override {
    Stand& stand = stands[open_.back()];
    open_.pop_back();
    stand.closedMs = lastMs_;
    stand.closedWall = wall_;
    pace_.BoxClosed();
  }

  double Wall() const { return wall_; }
  std::int64_t LastMs() const { return lastMs_; }
  std::vector<Stand> stands;

 private:
  void Opened() {
    open_.push_back(stands.size());
    stands.push_back(Stand{.openedMs = lastMs_, .openedWall = wall_, .depth = open_.size() - 1});
    pace_.BoxOpened(wall_);
    if (script_.skipEachBox) pace_.SkipBoxes();
    if (stands.size() == 1 && script_.pauseInFirstBoxMs > 0) pace_.TogglePause(wall_);
  }

  Script script_;
  PlaybackPace pace_;
  double wall_ = 0;
  std::int64_t lastMs_ = 0;
  std::vector<std::size_t> open_;
};

// A whole match whose every box stood 30 s, nothing moving behind it.
const Replay& SlowBoxesMatch() {
  static const Replay replay = [] {
    RecordedRig rig(7);
    rig.SetBoxDwell(30'000);
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.RunToIdle();
    return rig.kept.at(0);
  }();
  return replay;
}

struct PaceCase {
  const char* what;
  PacedView::Script script;
};

class PacedPlayback : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PacedPlayback, BoxesStandAtMostTheirLongestAndTheMatchPlaysExactlyAsHeadless) {
  const Replay& replay = SlowBoxesMatch();
  MemoryHashLog headlessHashes;
  const PlaybackResult headless = PlayHeadless(replay, &headlessHashes);
  ASSERT_EQ(headless.status, PlaybackResult::Status::Played) << headless.problem;

  const PacedView::Script script = GetParam().script;
  PacedView view(script);
  headless::HeadlessLabels labels;
  NoDrawing drawing;
  SilentSounds sounds;
  MemoryHashLog hashes;
  const PlaybackResult watched = PlayBack(replay, PlaybackOutside{.labels = labels.Refs(),
                                                                  .drawing = drawing,
                                                                  .sounds = sounds,
                                                                  .view = &view,
                                                                  .hashes = &hashes});
  ASSERT_EQ(watched.status, PlaybackResult::Status::Played) << watched.problem;
  EXPECT_EQ(watched.outcome, replay.claim);
  EXPECT_EQ(watched.outcome, headless.outcome);
  EXPECT_EQ(watched.ticks, headless.ticks);
  EXPECT_EQ(hashes.matches, headlessHashes.matches);

  // The goal boxes and the result's: each stood 30 s in the match.
  ASSERT_GE(view.stands.size(), 7u);
  const int speed = 1 << script.faster;
  double boxesWall = 0, boxesMs = 0;
  for (std::size_t i = 0; i < view.stands.size(); ++i) {
    const PacedView::Stand& s = view.stands[i];
    SCOPED_TRACE("box " + std::to_string(i));
    const double stood = s.closedWall - s.openedWall;
    const double paused = i == 0 ? script.pauseInFirstBoxMs : 0;
    const double recorded = static_cast<double>(s.closedMs - s.openedMs);
    double expected = std::min(recorded / speed, Longest) + paused;
    if (script.skipEachBox) expected = paused;
    EXPECT_EQ(stood, expected) << "recorded " << recorded << " ms";
    if (s.depth == 0) {
      boxesWall += stood;
      boxesMs += recorded;
    }
  }
  // Outside the boxes the replay kept its recorded pace.
  const double outside = static_cast<double>(view.LastMs()) - boxesMs;
  EXPECT_DOUBLE_EQ(view.Wall() - boxesWall, outside / speed);
}

const PaceCase PaceCases[] = {
    {"at its pace", {}},
    {"at twice its pace", {.faster = 1}},
    {"at the fastest", {.faster = 4}},
    {"paused in the first box", {.pauseInFirstBoxMs = 12'000}},
    {"skipping each box", {.skipEachBox = true}},
    {"skipping each box, paused in the first", {.skipEachBox = true, .pauseInFirstBoxMs = 5'000}},
};

INSTANTIATE_TEST_SUITE_P(Watched, PacedPlayback, ::testing::ValuesIn(PaceCases),
                         NameFromWhat<::testing::TestParamInfo<PaceCase>>);

}  // namespace
}  // namespace skorvane::replay

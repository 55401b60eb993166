// A replay never opens more boxes and windows over one another than the game
// can, nor packs more calls into a millisecond than the game can make: such a
// file is refused at the call that goes too far, before that window opens,
// however deep or dense it would go, and the playback never recurses per call.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "tests/replay/recorded_rig.h"

namespace skorvane::replay {
namespace {

// A view that counts what opens and never waits.
class CountingView final : public PlaybackView {
 public:
  bool WaitUntil(std::int64_t) override { return true; }
  void BoxShown(std::string_view) override { Opened(); }
  void WindowShown(RecordedWindow, const Records&) override { Opened(); }
  void Closed(std::optional<std::string_view>) override { --open; }
  int open = 0;
  int deepest = 0;
  int opened = 0;

 private:
  void Opened() {
    ++opened;
    deepest = std::max(deepest, ++open);
  }
};

// A whole match as the program records it.
const Replay& RecordedMatch() {
  static const Replay replay = [] {
    RecordedRig rig(5);
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.RunToIdle();
    return rig.kept.at(0);
  }();
  return replay;
}

// The recorded match with `calls` put in right after the press that began
// it, at its millisecond.
Replay WithCallsAfterThePress(const std::vector<Event>& calls) {
  Replay replay = RecordedMatch();
  replay.events.insert(replay.events.begin() + 1, calls.begin(), calls.end());
  return replay;
}

struct Watched {
  PlaybackResult result;
  CountingView view;
};

void Watch(const Replay& replay, Watched& watched) {
  QuietLabels labels;
  NoDrawing drawing;
  SilentSounds sounds;
  watched.result = PlayBack(
      replay,
      PlaybackOutside{
          .labels = labels.Refs(), .drawing = drawing, .sounds = sounds, .view = &watched.view});
}

// `depth` Records windows each opened inside the one before, then every one
// answered.
std::vector<Event> NestedWindows(std::size_t depth) {
  std::vector<Event> calls(depth, Event{.input = RecordsCommand{}});
  calls.insert(calls.end(), depth, Event{.input = BoxAnswered{}});
  return calls;
}

TEST(PlaybackLimits, WindowsNestAsDeepAsTheGameOpensThemAndNoDeeper) {
  ASSERT_EQ(RecordedMatch().events.front().ms, 0);
  ASSERT_TRUE(Is<ButtonPress>(RecordedMatch().events.front()));
  struct Case {
    std::size_t depth;
    bool played;
  };
  // 100,000 overflowed the stack once: one recursion per window.
  const Case cases[] = {{1, true},
                        {MaxOpenWindows, true},
                        {MaxOpenWindows + 1, false},
                        {10'000, false},
                        {100'000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth));
    const Replay replay = WithCallsAfterThePress(NestedWindows(c.depth));
    Watched watched;
    Watch(replay, watched);
    if (c.played) {
      EXPECT_EQ(watched.result.status, PlaybackResult::Status::Played) << watched.result.problem;
      EXPECT_EQ(watched.view.deepest, static_cast<int>(c.depth));
      EXPECT_EQ(watched.result.outcome, replay.claim);
      continue;
    }
    EXPECT_EQ(watched.result.status, PlaybackResult::Status::Broken);
    // Refused at the call that would open one window too many, before it
    // opens: event 1 + MaxOpenWindows, the press being event 0.
    EXPECT_EQ(watched.result.problem,
              "line " + std::to_string(EventLine(replay, 1 + MaxOpenWindows)) +
                  ": a box or window opened over " + std::to_string(MaxOpenWindows) +
                  " others, deeper than the game opens them");
    EXPECT_EQ(watched.view.deepest, MaxOpenWindows);
  }
}

TEST(PlaybackLimits, AMillisecondHoldsNoMoreCallsThanTheGameCanMake) {
  // The press and what the recording has at its millisecond count too.
  std::size_t atFirstMs = 0;
  while (RecordedMatch().events[atFirstMs].ms == 0) ++atFirstMs;
  ASSERT_LT(atFirstMs, 4u);
  struct Case {
    std::size_t pairs;  // records windows opened and answered at that millisecond
    bool played;
  };
  const std::size_t mostPairs = (MaxCallsPerMillisecond - atFirstMs) / 2;
  const Case cases[] = {{mostPairs, true}, {mostPairs + 1, false}, {100'000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pairs) + " pairs");
    std::vector<Event> calls;
    for (std::size_t i = 0; i < c.pairs; ++i) {
      calls.push_back(Event{.input = RecordsCommand{}});
      calls.push_back(Event{.input = BoxAnswered{}});
    }
    const Replay replay = WithCallsAfterThePress(calls);
    Watched watched;
    Watch(replay, watched);
    if (c.played) {
      EXPECT_EQ(watched.result.status, PlaybackResult::Status::Played) << watched.result.problem;
      continue;
    }
    EXPECT_EQ(watched.result.status, PlaybackResult::Status::Broken);
    // The call one past the limit: event MaxCallsPerMillisecond counts from 0.
    EXPECT_EQ(watched.result.problem.rfind(
                  "line " + std::to_string(EventLine(replay, MaxCallsPerMillisecond)) +
                      ": more calls in one millisecond than the game can make",
                  0),
              0u)
        << watched.result.problem;
    EXPECT_LE(watched.view.opened, static_cast<int>(MaxCallsPerMillisecond));
  }
}

TEST(PlaybackLimits, TheSameCallsSpreadOverTheirMillisecondsPlay) {
  // As many windows as the dense case refuses, one pair a millisecond: the
  // limit is on calls in a millisecond, not on how many a match holds.
  Replay replay = RecordedMatch();
  std::vector<Event> calls;
  const std::int64_t firstTick = replay.events[1].ms;
  for (std::size_t i = 0; i < MaxCallsPerMillisecond; ++i) {
    const auto ms = static_cast<std::int64_t>(i % static_cast<std::size_t>(firstTick));
    calls.push_back(Event{.ms = ms, .input = RecordsCommand{}});
    calls.push_back(Event{.ms = ms, .input = BoxAnswered{}});
  }
  std::stable_sort(calls.begin(), calls.end(),
                   [](const Event& a, const Event& b) { return a.ms < b.ms; });
  replay.events.insert(replay.events.begin() + 1, calls.begin(), calls.end());
  Watched watched;
  Watch(replay, watched);
  EXPECT_EQ(watched.result.status, PlaybackResult::Status::Played) << watched.result.problem;
  EXPECT_EQ(watched.result.outcome, replay.claim);
}

}  // namespace
}  // namespace skorvane::replay

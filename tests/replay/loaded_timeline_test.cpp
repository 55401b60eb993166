// Real matches of the real program, recorded under Xvfb while busy loops ran
// on half the machine's cores (tests/soak/loaded_replays.py): each proves as
// recorded, and copies of them with their timing doctored (a call moved
// early, a call duplicated, every clock call deleted, every time set to 0, a
// countdown call deleted while it was due) are refused at the right line.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "match/headless/headless_ports.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "tests/support/case_name.h"

namespace skorvane::replay {
namespace {

// With goals, a pause by the right button, clicks on the time left and the
// records window in play; with Esc, P and the About window in play.
const char* const KRecordings[] = {"loaded_boxes.replay", "loaded_pauses.replay",
                                   "loaded_goals.replay"};

Replay Load(const std::string& name) {
  std::ifstream in(std::string(SKORVANE_LOADED_REPLAYS) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ReadResult read = ReadReplayText(text.str());
  EXPECT_TRUE(read.ok) << name << ": " << read.error;
  return std::move(read.replay);
}

PlaybackResult Play(const Replay& replay) {
  headless::HeadlessLabels labels;
  NoDrawing drawing;
  SilentSounds sounds;
  return PlayBack(replay,
                  PlaybackOutside{.labels = labels.Refs(), .drawing = drawing, .sounds = sounds});
}

template <typename Kind>
std::vector<std::size_t> Where(const Replay& replay) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < replay.events.size(); ++i)
    if (Is<Kind>(replay.events[i])) at.push_back(i);
  return at;
}

class LoadedRecording : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadedRecording, ProvesAsRecorded) {
  const Replay replay = Load(GetParam());
  ASSERT_GT(Where<ClockTick>(replay).size(), 1u);
  const PlaybackResult played = Play(replay);
  EXPECT_EQ(played.status, PlaybackResult::Status::Played) << played.problem;
  EXPECT_EQ(played.outcome, replay.claim);
}

INSTANTIATE_TEST_SUITE_P(Loaded, LoadedRecording, ::testing::ValuesIn(KRecordings),
                         [](const auto& info) { return CaseName(info.param); });

// These were recorded in version 1, before a pause held a countdown: the Esc
// of loaded_pauses.replay came in the countdown after a goal and did nothing,
// and the countdown's calls went on. Its version keeps it to those rules, it
// is written back as it was read, and taken by today's rules it would be
// refused at the first tick after that Esc.
TEST(LoadedRecordingVersion, AVersionOneReplayPlaysByTheRulesItWasRecordedUnder) {
  Replay replay = Load("loaded_pauses.replay");
  ASSERT_EQ(replay.version, 1);
  EXPECT_TRUE(WriteReplayText(replay).starts_with("skorvane-replay 1\n"));
  EXPECT_EQ(Play(replay).status, PlaybackResult::Status::Played);

  replay.version = CountdownPausesFrom;
  const PlaybackResult today = Play(replay);
  EXPECT_EQ(today.status, PlaybackResult::Status::Broken);
  EXPECT_EQ(today.problem, "line 274: a tick while the simulation timer is off");
}

// A doctoring changes the events and says where the refusal must come: the
// events from `first` to `last` (indices in the doctored copy).
struct Span {
  std::size_t first, last;
};

struct Doctoring {
  const char* what;
  Span (*doctor)(Replay&);
  const char* reason;
};

Span Only(std::size_t i) { return {i, i}; }

const Doctoring KDoctorings[] = {
    {"every time set to 0",
     [](Replay& r) {
       for (Event& e : r.events) e.ms = 0;
       return Only(std::min(Where<SimulationTick>(r)[0], Where<CountdownTick>(r)[0]));
     },
     "too early"},
    {"the first tick at the time of the Start",
     [](Replay& r) {
       const std::size_t tick = Where<SimulationTick>(r)[0];
       for (std::size_t i = 0; i <= tick; ++i) r.events[i].ms = r.events[0].ms;
       return Only(tick);
     },
     "too early"},
    {"a clock call moved 300 ms early",
     [](Replay& r) {
       const std::size_t clock = Where<ClockTick>(r)[0];
       Event moved = r.events[clock];
       moved.ms -= 300;
       r.events.erase(r.events.begin() + static_cast<std::ptrdiff_t>(clock));
       const auto at = std::find_if(r.events.begin(), r.events.end(),
                                    [&](const Event& e) { return e.ms > moved.ms; });
       const auto index = static_cast<std::size_t>(at - r.events.begin());
       r.events.insert(at, moved);
       return Only(index);
     },
     "too early"},
    {"a tick duplicated",
     [](Replay& r) {
       const std::size_t tick = Where<SimulationTick>(r)[20];
       r.events.insert(r.events.begin() + static_cast<std::ptrdiff_t>(tick) + 1, r.events[tick]);
       return Only(tick + 1);
     },
     "too early"},
    {"a clock call duplicated",
     [](Replay& r) {
       const std::size_t clock = Where<ClockTick>(r)[0];
       r.events.insert(r.events.begin() + static_cast<std::ptrdiff_t>(clock) + 1, r.events[clock]);
       return Only(clock + 1);
     },
     "the 2nd call since the clock was turned on"},
    {"every clock call deleted",
     [](Replay& r) {
       const std::vector<std::size_t> clocks = Where<ClockTick>(r);
       std::erase_if(r.events, [](const Event& e) { return Is<ClockTick>(e); });
       // Within the second after the first one went missing.
       return Span{clocks[0], clocks[1] - 2};
     },
     "since the clock fell due"},
    {"a countdown call deleted while it was due",
     [](Replay& r) {
       const std::vector<std::size_t> calls = Where<CountdownTick>(r);
       r.events.erase(r.events.begin() + static_cast<std::ptrdiff_t>(calls[1]));
       return Span{calls[1], calls[2] - 2};
     },
     "since the countdown fell due"},
};

struct DoctoredCase {
  const char* recording;
  Doctoring doctoring;
};

class DoctoredRecording : public ::testing::TestWithParam<DoctoredCase> {};

TEST_P(DoctoredRecording, IsRefusedAtTheRightLine) {
  const DoctoredCase& c = GetParam();
  Replay replay = Load(c.recording);
  const Span span = c.doctoring.doctor(replay);
  const PlaybackResult played = Play(replay);
  ASSERT_EQ(played.status, PlaybackResult::Status::Broken)
      << "played to " << played.outcome.timeLeft;
  const std::string& problem = played.problem;
  EXPECT_NE(problem.find(c.doctoring.reason), std::string::npos) << problem;
  const std::size_t line = std::stoul(problem.substr(problem.find(' ') + 1));
  EXPECT_GE(line, EventLine(replay, span.first)) << problem;
  EXPECT_LE(line, EventLine(replay, span.last)) << problem;
}

std::vector<DoctoredCase> AllDoctored() {
  std::vector<DoctoredCase> cases;
  for (const char* recording : KRecordings)
    for (const Doctoring& d : KDoctorings) cases.push_back({recording, d});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Doctored, DoctoredRecording, ::testing::ValuesIn(AllDoctored()),
                         [](const auto& info) {
                           return CaseName(info.param.recording) + "_" +
                                  CaseName(info.param.doctoring.what);
                         });

}  // namespace
}  // namespace skorvane::replay

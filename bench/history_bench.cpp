// What listing the match history costs: fifty kept matches of a full three
// minutes each (about 0.7 MB apiece) and the six records' replays, listed as
// Game > Replays… lists them, from the lines before the events of each; and,
// beside it, what reading every file whole would cost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "records/file_access.h"
#include "replay/replay_history.h"
#include "replay/replay_shelf.h"
#include "replay/replay_text.h"

namespace {

using namespace skorvane;

// A three-minute match: a tick and a pointer move every 25 ms.
replay::Replay FullMatch(int level, int score) {
  replay::Replay r;
  r.start.match.Level = static_cast<std::int16_t>(level);
  r.start.timeLeft = "3:00";
  r.claim = {.end = MatchEnd::TimeUp,
             .playerScore = score,
             .opponentScore = 3,
             .timeLeft = "0:00",
             .record = std::nullopt};
  for (int tick = 0; tick < 7200; ++tick) {
    r.events.push_back({.ms = std::int64_t{tick} * 25,
                        .input = PointerMove{.over = Surface::VisibleRink,
                                             .x = 120.5F + static_cast<float>(tick % 90),
                                             .y = 300.25F,
                                             .rink = {8, 30},
                                             .panel = {248, 30}}});
    r.events.push_back({.ms = std::int64_t{tick} * 25, .input = SimulationTick{}});
  }
  return r;
}

class History {
 public:
  History()
      : folder_(std::filesystem::temp_directory_path() /
                ("skorvane_history_bench_" + std::to_string(::getpid()))),
        shelf_(folder_.string(), files_) {
    std::filesystem::remove_all(folder_);
    replay::HistoryStamp when{.year = 2027, .month = 1, .day = 1};
    shelf_.SetClock([&when] { return when; });
    for (int i = 0; i < 56; ++i) {
      when.minute = i;
      replay::Replay r = FullMatch(i % 6, i % 7);
      // The first six set the records that stand.
      if (i < 6) {
        r.claim.end = MatchEnd::Win;
        r.claim.playerScore = 7;
        r.claim.record = "7-3  0:00 Bench";
      }
      shelf_.Keep(r);
    }
    shelf_.SetClock({});
  }
  ~History() { std::filesystem::remove_all(folder_); }

  replay::ReplayHistory& Entries() { return shelf_.History(); }
  PosixFileAccess& Files() { return files_; }

 private:
  std::filesystem::path folder_;
  PosixFileAccess files_;
  replay::ReplayShelf shelf_;
};

History& Kept() {
  static History history;
  return history;
}

void BM_HistoryListFiftyFromHeaders(benchmark::State& state) {
  replay::ReplayHistory& history = Kept().Entries();
  std::size_t listed = 0;
  for (auto _ : state) {
    const std::vector<replay::HistoryEntry> entries = history.List();
    listed = entries.size();
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["entries"] = static_cast<double>(listed);
}
BENCHMARK(BM_HistoryListFiftyFromHeaders)->Unit(benchmark::kMillisecond);

// For comparison: each file read and parsed whole.
void BM_HistoryReadFiftyWhole(benchmark::State& state) {
  replay::ReplayHistory& history = Kept().Entries();
  const std::vector<std::string> names = history.Names();
  for (auto _ : state) {
    std::size_t events = 0;
    for (const std::string& name : names) {
      std::string bytes;
      Kept().Files().ReadWhole(history.PathOf(name), replay::MaxReplayBytes, bytes);
      events += replay::ReadReplayText(bytes).replay.events.size();
    }
    benchmark::DoNotOptimize(events);
  }
  state.counters["entries"] = static_cast<double>(names.size());
}
BENCHMARK(BM_HistoryReadFiftyWhole)->Unit(benchmark::kMillisecond);

}  // namespace

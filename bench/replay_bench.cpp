// What recording costs a tick: the same match ticks straight into the rules
// and through the recorder (a pointer move and a tick kept per tick, a new
// recording every three minutes of ticks or when a match has ended, as a
// match would begin).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "match/game.h"
#include "match/headless/flag_timer.h"
#include "match/headless/headless_kit.h"
#include "records/stored_record_book.h"
#include "replay/match_recorder.h"

namespace {

using namespace skorvane;

struct Bench {
  Bench()
      : book("/bench", files),
        recorder(kit.boxes, kit.shell,
                 replay::MatchRecorder::Hooks{.records = book,
                                              .random = random,
                                              .nowMs = [this] { return now; },
                                              .finished = {},
                                              .hashes = nullptr}),
        game(kit.Ports({.random = random,
                        .records = book,
                        .watcher = &recorder.Watcher(),
                        .simulationTimer = &simulation,
                        .countdownTimer = &countdown,
                        .clockTimer = &clock,
                        .shell = &recorder.ShellPort(),
                        .messages = &recorder.Boxes()})) {
    recorder.Attach(game);
    game.Match().SetUpAtLevelZero();
  }
  bool Idle() const { return game.Match().State().PlayState == PlayStatus::Idle; }
  PointerMove Pointer() const {
    return PointerMove{
        .over = Surface::VisibleRink,
        .x = static_cast<float>(120 + 90 * std::sin(static_cast<double>(tick) * 0.05)),
        .y = 330};
  }
  // The loop makes the timers' calls itself.
  headless::FlagTimer simulation, countdown, clock;
  headless::HeadlessKit kit;
  ClockRandom random{99};
  headless::MemoryFiles files;
  StoredRecordBook book;
  std::int64_t now = 0;
  std::int64_t tick = 0;
  replay::MatchRecorder recorder;
  Game game;
};

// Three minutes: 7200 ticks of 25 ms are 180 s.
constexpr std::int64_t MatchTicks = 7200;

void BM_MatchTickStraight(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    if (b.tick % MatchTicks == 0 || b.Idle()) b.game.Match().Apply(StartCommand{});
    if (b.tick % 40 == 0) b.game.Match().Apply(CountdownTick{});
    b.game.Match().Apply(b.Pointer());
    b.game.Match().Apply(SimulationTick{});
    ++b.tick;
    b.now += 25;
  }
}
BENCHMARK(BM_MatchTickStraight);

void BM_MatchTickRecorded(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    if (b.tick % MatchTicks == 0 || b.Idle()) b.recorder.Apply(StartCommand{});
    if (b.tick % 40 == 0) b.recorder.Apply(CountdownTick{});
    b.recorder.Apply(b.Pointer());
    b.recorder.Apply(SimulationTick{});
    ++b.tick;
    b.now += 25;
  }
  state.counters["recording"] = b.recorder.Recording() ? 1 : 0;
}
BENCHMARK(BM_MatchTickRecorded);

}  // namespace

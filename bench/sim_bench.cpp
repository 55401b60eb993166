// Speed of the rules: one simulation tick on a quiet and on a busy rink, the
// opponent's move per level, and simtrace's throughput.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "opponent/opponent.h"
#include "sim/clock_random.h"
#include "sim/rink_model.h"
#include "sim/tick.h"
#include "tools/simtrace/simtrace.h"

namespace {

using namespace skorvane;

// One object fills two places in TickHooks, the sound cues and the goal handler. A goal just
// raises the flag, which RecordPlay lowers before a step and reads after it.
class SilentHooks final : public SoundCues, public GoalHandler {
 public:
  void Play(SoundCue) override {}
  void OnGoal(Goal) override { scored = true; }
  bool scored = false;
};

// The rink and the opponent's memory of one moment, copied together because a step reads both.
struct Snapshot {
  RinkModel model;
  OpponentIntent intent;
};

// States taken from real play at the level: a served puck, a pointer sweeping
// the player's half, a face-off after every goal.
std::vector<Snapshot> RecordPlay(int level, int ticks) {
  std::vector<Snapshot> states;
  states.reserve(ticks);
  RinkModel model;
  OpponentIntent intent;
  NoDrawing drawing;
  SilentHooks sounds;
  ClockRandom random(1234);
  TickHooks hooks{drawing, sounds, random, sounds};
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  model.puck.VX = -100;
  model.puck.VY = -266.666656f;
  for (int t = 0; t < ticks; ++t) {
    // The sweep spans 30..210 across and 235..375 down, inside the player's bounds. One cycle
    // takes about 126 ticks across and 76 down, so the path keeps changing shape.
    model.target = {static_cast<float>(120 + 90 * std::sin(t * 0.05)),
                    static_cast<float>(305 + 70 * std::sin(t * 0.083))};
    // Kept before the step, so each state is one that a tick starts from, including the ticks that
    // score.
    states.push_back({model, intent});
    sounds.scored = false;
    LevelOpponent opponent(level, intent);
    StepSimulation(model, opponent, hooks);
    if (sounds.scored) {
      // No match controller runs here, so the loop does the face-off and serves the puck itself,
      // down the rink where the first serve went up.
      ResetFaceOff(model, drawing);
      model.puck.VX = 100;
      model.puck.VY = 266.666656f;
    }
  }
  return states;
}

void BM_StepSimulationQuiet(benchmark::State& state) {
  RinkModel model;
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  model.target = {120, 360};
  OpponentIntent intent;
  NoDrawing drawing;
  SilentHooks sounds;
  ClockRandom random(42);
  TickHooks hooks{drawing, sounds, random, sounds};
  for (auto _ : state) {
    LevelOpponent opponent(2, intent);
    StepSimulation(model, opponent, hooks);
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_StepSimulationQuiet);

// A busy tick: one state of real play, restored and stepped.
void BM_StepSimulationBusy(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  // Recorded ahead of the loop, which keeps the 4096 ticks of play out of the timing.
  const std::vector<Snapshot> play = RecordPlay(level, 4096);
  NoDrawing drawing;
  SilentHooks sounds;
  ClockRandom random(42);
  TickHooks hooks{drawing, sounds, random, sounds};
  std::size_t i = 0;
  for (auto _ : state) {
    // Stepping a copy leaves the recording untouched, so each trip round it starts from the same
    // states. The copy is part of the measured time.
    Snapshot s = play[i];
    i = (i + 1) % play.size();
    LevelOpponent opponent(level, s.intent);
    StepSimulation(s.model, opponent, hooks);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_StepSimulationBusy)->DenseRange(0, 5)->ArgName("level");

void BM_MoveOpponent(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const std::vector<Snapshot> play = RecordPlay(level, 4096);
  ClockRandom random(42);
  std::size_t i = 0;
  for (auto _ : state) {
    Snapshot s = play[i];
    i = (i + 1) % play.size();
    MoveOpponent(level, s.model, s.intent, random);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_MoveOpponent)->DenseRange(0, 5)->ArgName("level");

void BM_SimtraceThroughput(benchmark::State& state) {
  std::string script = "reset\ntarget 150 330\n";
  // 200 lines of five give 1000 draws, as many as the ticks the script asks for. The item count
  // below repeats that 1000 and must change with the tick line.
  for (int i = 0; i < 200; ++i) script += "draws 0.31 0.62 0.11 0.93 0.47\n";
  script += "level 1\npuck 120 200 -100 -266.666667\ntick 1000\n";
  for (auto _ : state) {
    std::istringstream in(script);
    std::ostringstream out, err;
    benchmark::DoNotOptimize(simtrace::Run(in, out, err));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetLabel("items are printed ticks");
}
BENCHMARK(BM_SimtraceThroughput);

}  // namespace

BENCHMARK_MAIN();

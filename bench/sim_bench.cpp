// Speed of the rules: one simulation tick on a quiet and on a busy rink, and
// simtrace's throughput.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "opponent/opponent.h"
#include "sim/clock_random.h"
#include "sim/rink_model.h"
#include "sim/tick.h"
#include "simtrace.h"

namespace {

using namespace skorvane;

class SilentHooks final : public SoundCues, public GoalHandler {
 public:
  void Play(SoundCue) override {}
  void OnGoal(std::int16_t) override {}
};

// A puck at rest on the face-off spot, both mallets standing still.
RinkModel QuietRink() {
  RinkModel model;
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  model.target = {120, 360};
  return model;
}

// A fast puck rattling around the rink while the player's mallet sweeps.
RinkModel BusyRink(int phase) {
  RinkModel model = QuietRink();
  model.puck = {60, 300, 1800, -2600};
  model.target = {static_cast<float>(40 + (phase * 37) % 170), static_cast<float>(240 + (phase * 53) % 140)};
  return model;
}

void BM_StepSimulationQuiet(benchmark::State& state) {
  RinkModel model = QuietRink();
  OpponentIntent intent;
  NoDrawing drawing;
  SilentHooks sounds;
  ClockRandom random(42);
  TickHooks hooks{drawing, sounds, random, sounds};
  for (auto _ : state) {
    StepSimulation(model, 0, intent, hooks);
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_StepSimulationQuiet);

void BM_StepSimulationBusy(benchmark::State& state) {
  const std::int16_t level = static_cast<std::int16_t>(state.range(0));
  OpponentIntent intent;
  NoDrawing drawing;
  SilentHooks sounds;
  ClockRandom random(42);
  TickHooks hooks{drawing, sounds, random, sounds};
  int phase = 0;
  RinkModel model = BusyRink(phase);
  for (auto _ : state) {
    StepSimulation(model, level, intent, hooks);
    // Keep the rink busy: a puck that has slowed or dropped into a goal is served again.
    if (model.puck.Y < 10 || model.puck.Y > 390 ||
        model.puck.VX * model.puck.VX + model.puck.VY * model.puck.VY < 250000.0f) {
      state.PauseTiming();
      model = BusyRink(++phase);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_StepSimulationBusy)->DenseRange(0, 5);

void BM_SimtraceThroughput(benchmark::State& state) {
  std::string script = "reset\ntarget 150 330\n";
  for (int i = 0; i < 200; ++i) script += "draws 0.31 0.62 0.11 0.93 0.47\n";
  script += "level 1\npuck 120 200 -100 -266.666667\ntick 1000\n";
  for (auto _ : state) {
    std::istringstream in(script);
    std::ostringstream out, err;
    benchmark::DoNotOptimize(simtrace::Run(in, out, err));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetLabel("items = ticks");
}
BENCHMARK(BM_SimtraceThroughput);

}  // namespace

BENCHMARK_MAIN();

// What a match between two players costs: the ticks played again after a
// late input, the bytes the link carries each way in a busy match over a slow
// and lossy network, the link's CPU while nothing moves, and how soon the
// player's own input reaches the rules.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "net/net_session.h"
#include "net/sim_pipe.h"
#include "tests/support/two_player_rig.h"
#include "tools/netmatch/netmatch.h"

namespace {

using namespace skorvane;

constexpr std::int64_t TickMs = SimulationIntervalMs;
// A rollback within 1 % of a tick goes unnoticed beside the tick's own work.
constexpr double RollbackBudgetUs = 0.01 * static_cast<double>(TickMs) * 1000.0;
// What the link may carry each way.
constexpr double LinkBudgetBps = 3000.0;

// Microseconds of the loop's wall time per iteration (the loops here run on
// one thread), as a plain figure; the library's inverted rates print as
// seconds.
class LoopClock {
 public:
  LoopClock() : began_(std::chrono::steady_clock::now()) {}
  double UsPer(benchmark::IterationCount iterations) const {
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - began_;
    return iterations > 0 ? spent.count() / static_cast<double>(iterations) : 0;
  }

 private:
  std::chrono::steady_clock::time_point began_;
};

// ---- A rollback: the state put back N ticks and those ticks played again.

// The match's steps as first played: the state before each one and its inputs.
struct PlayedMatch {
  std::vector<headless::MatchSnapshot> before;
  std::vector<std::vector<MatchInput>> inputs;
};

PlayedMatch PlayScripted(testing::TwoPlayerRig& rig, std::int64_t steps) {
  PlayedMatch played;
  for (std::int64_t step = 0; step < steps; ++step) {
    played.before.push_back(rig.Snapshot());
    played.inputs.push_back(rig.ScriptedInputs(step));
    rig.Step(played.inputs.back());
  }
  return played;
}

void BM_PlayAgain(benchmark::State& state) {
  const auto depth = static_cast<std::size_t>(state.range(0));
  testing::TwoPlayerRig rig;
  const PlayedMatch played = PlayScripted(rig, 400);
  if (rig.match.State().PlayState != PlayStatus::Running) {
    state.SkipWithError("the scripted match is not in play after its steps");
    return;
  }
  const headless::MatchSnapshot present = rig.Snapshot();
  const std::size_t from = played.before.size() - depth;
  const LoopClock clock;
  for (auto _ : state) {
    rig.Restore(played.before[from]);
    for (std::size_t i = from; i < played.before.size(); ++i) {
      rig.Step(played.inputs[i]);
      // The session keeps the state after every tick it plays.
      headless::MatchSnapshot after = rig.Snapshot();
      benchmark::DoNotOptimize(after);
    }
  }
  // Played again with the same inputs, the ticks come to the same present.
  if (!(rig.Snapshot() == present)) state.SkipWithError("the ticks played again differ");
  const double us = clock.UsPer(state.iterations());
  state.counters["us_per_rollback"] = us;
  state.counters["of_budget"] = us / RollbackBudgetUs;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(depth));
  state.SetLabel("of_budget: the rollback against 1 % of a tick (250 us)");
}
BENCHMARK(BM_PlayAgain)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// ---- The link's bytes in a busy match.

// A minute of both players moving their pointers every tick along smooth
// paths in their own halves, boxes closed after a second.
std::string BusyScript() {
  std::ostringstream s;
  s << "host autoanswer 1000\nguest autoanswer 1000\n";
  constexpr double Tau = 2 * std::numbers::pi;
  for (std::int64_t ms = 0; ms <= 60'000; ms += TickMs) {
    const double t = static_cast<double>(ms) / 1000.0;
    s << "host at " << ms << "\nguest at " << ms << "\n";
    s << "host move rink " << std::lround(120 + 95 * std::sin(Tau * t / 3.1)) << ' '
      << std::lround(320 + 60 * std::sin(Tau * t / 1.7)) << "\n";
    s << "guest move rink " << std::lround(120 + 90 * std::sin(Tau * t / 2.3 + 1)) << ' '
      << std::lround(315 + 55 * std::sin(Tau * t / 1.3 + 2)) << "\n";
  }
  return s.str();
}

void BM_LinkBytes(benchmark::State& state) {
  const std::string script = BusyScript();
  netmatch::Options options;
  options.network.delayMs = state.range(0);
  options.network.jitterMs = 10;
  options.network.lossPercent = 5;
  netmatch::RunResult result;
  for (auto _ : state) {
    std::istringstream in(script);
    std::ostringstream out, err;
    result = netmatch::Play(in, options, out, err);
    if (result.status != netmatch::AgreedStatus) {
      state.SkipWithError(("the sides did not agree: " + err.str()).c_str());
      return;
    }
  }
  const double seconds = static_cast<double>(result.ms) / 1000.0;
  const double host = seconds > 0 ? static_cast<double>(result.hostBytes) / seconds : 0;
  const double guest = seconds > 0 ? static_cast<double>(result.guestBytes) / seconds : 0;
  state.counters["host_Bps"] = host;
  state.counters["guest_Bps"] = guest;
  state.counters["of_budget"] = std::max(host, guest) / LinkBudgetBps;
  state.counters["match_s"] = seconds;
  state.counters["ticks"] = static_cast<double>(result.ticks);
  state.counters["rollbacks"] = static_cast<double>(result.rollbacks);
  state.counters["deepest"] = static_cast<double>(result.deepest);
  state.SetLabel("round trip " + std::to_string(2 * state.range(0)) +
                 " ms, 5 % loss; of_budget: the busier way against 3 kB/s");
}
BENCHMARK(BM_LinkBytes)
    ->Arg(50)
    ->Arg(100)
    ->ArgName("delay_ms")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Two sessions over the simulated network, stepped by hand.

// No box opens in these matches; one that does would wait for ever here.
struct InBox {};

class QuietOwner final : public net::SessionOwner {
 public:
  void WaitInBox() override { throw InBox{}; }
};

struct SessionPair {
  SessionPair(const net::NetworkConditions& conditions, int inputDelay) : pipes(conditions) {
    net::SessionConfig config;
    config.inputDelay = inputDelay;
    config.side = net::Side::Host;
    host = std::make_unique<net::NetSession>(config, pipes.Host(), hostOwner);
    config.side = net::Side::Guest;
    guest = std::make_unique<net::NetSession>(config, pipes.Guest(), guestOwner);
    host->Start(0);
    guest->Start(0);
  }
  // Both sides serviced every 5 ms up to `ms`.
  void RunTo(std::int64_t ms) {
    while (now < ms) {
      now += StepMs;
      pipes.AdvanceTo(now);
      host->Service(now);
      guest->Service(now);
    }
  }
  std::size_t Bytes() { return pipes.Host().BytesSent() + pipes.Guest().BytesSent(); }

  static constexpr std::int64_t StepMs = 5;
  net::SimPipePair pipes;
  QuietOwner hostOwner, guestOwner;
  std::unique_ptr<net::NetSession> host, guest;
  std::int64_t now = 0;
};

// The link while the match stands paused: each iteration is one second of
// the match, both sides serviced every 5 ms; its time is the CPU the link
// takes per second of match.
void BM_LinkIdle(benchmark::State& state) {
  SessionPair pair({.delayMs = 50, .jitterMs = 10}, net::DefaultInputDelay);
  try {
    pair.host->LocalInputAt(4, PauseKey{});
    pair.RunTo(2000);
    const Puck puck = pair.host->GameState().Model().puck;
    const std::size_t bytes = pair.Bytes();
    const LoopClock clock;
    for (auto _ : state) pair.RunTo(pair.now + 1000);
    const double us = clock.UsPer(state.iterations());
    const auto seconds = static_cast<double>(state.iterations());
    state.counters["us_per_service"] = us / (2.0 * 1000 / SessionPair::StepMs);
    state.counters["Bps_both_ways"] = static_cast<double>(pair.Bytes() - bytes) / seconds;
    const Puck& now = pair.host->GameState().Model().puck;
    if (pair.host->Over() || pair.guest->Over()) {
      state.SkipWithError("the paused match ended");
    } else if (now.X != puck.X || now.Y != puck.Y) {
      state.SkipWithError("the puck moved in the paused match");
    }
  } catch (const InBox&) {
    state.SkipWithError("a box opened in the paused match");
  }
  state.SetLabel("time per second of match; 100 ms round trip");
}
BENCHMARK(BM_LinkIdle)->Unit(benchmark::kMicrosecond);

// How soon the player's own mallet answers: a pointer move given during tick
// n's slot reaches the rules at tick n + 1 + the input delay. Each iteration
// is a session pair on a perfect network started and played until the move
// shows in the host's target; answer_ticks is that tick less n.
void BM_OwnInputAnswer(benchmark::State& state) {
  constexpr std::int64_t MoveTick = 12;
  const auto delay = static_cast<int>(state.range(0));
  std::int64_t answer = -1;
  try {
    for (auto _ : state) {
      SessionPair pair({}, delay);
      pair.RunTo(MoveTick * TickMs + 10);
      const PlayerTarget before = pair.host->GameState().Model().target;
      pair.host->LocalInput(PointerMove{.over = Surface::VisibleRink, .x = 70, .y = 345});
      answer = -1;
      while (answer < 0 && pair.now < (MoveTick + 8) * TickMs) {
        pair.RunTo(pair.now + SessionPair::StepMs);
        if (!(pair.host->GameState().Model().target == before))
          answer = pair.host->Present() - MoveTick;
      }
    }
  } catch (const InBox&) {
    state.SkipWithError("a box opened");
    return;
  }
  if (answer < 0) state.SkipWithError("the move never reached the rules");
  state.counters["answer_ticks"] = static_cast<double>(answer);
  state.SetLabel("time: a session pair started and played to the answer");
}
BENCHMARK(BM_OwnInputAnswer)->Arg(0)->Arg(1)->ArgName("input_delay")->Unit(benchmark::kMicrosecond);

}  // namespace

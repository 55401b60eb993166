/*
 * Plays a match between two players in virtual time and keeps what a replay needs: the starting
 * state, each input with its time, a state hash after each simulation tick, and the claimed
 * outcome. Timer calls and scripted inputs meet in one function, which stores an input and then
 * applies it to the rig's controller. An open box runs the clock from inside that call, so events
 * can be added while an earlier one is still being applied. Leaving during a box unwinds by
 * exception.
 */
#include "tests/support/network_recording.h"

#include <stdexcept>

#include "match/timer.h"
#include "replay/state_hash.h"
#include "tests/support/two_player_rig.h"

namespace skorvane::testing {

namespace {

// The keepers' pointers: the host's on its own screen, the guest's on the
// guest's (the rink turned half a turn), each before its goal and across
// with the puck.
std::vector<MatchInput> KeeperInputs(const TwoPlayerRig& rig) {
  const Puck& puck = rig.game.Model().puck;
  // Each pointer is in its own screen's coordinates, so both keepers use y 372. With the puck at x
  // 100, the host aims at 100 and the guest at RinkWidth - 100.
  const PointerMove host{.over = Surface::VisibleRink, .x = puck.X, .y = 372};
  const PointerMove guest{
      .over = Surface::VisibleRink, .x = static_cast<float>(RinkWidth - puck.X), .y = 372};
  return {host, FriendPointerMove{guest}};
}

replay::Outcome Told(const MatchEnded& ended) {
  return replay::Outcome{.end = ended.how,
                         .playerScore = ended.playerScore,
                         .opponentScore = ended.opponentScore,
                         .timeLeft = ended.timeLeft,
                         .record = std::nullopt};
}

// Thrown out of the rules' handler when the recording ends inside a box.
struct LeftInABox {};

}  // namespace

// The rig is built afresh for each call, so its virtual clock and the recording start together.
// Throws std::runtime_error when the match outlasts the script's tick limit.
NetworkRecording RecordNetworkMatch(const NetworkScript& script, replay::NetworkMatch players) {
  TwoPlayerRig rig;
  headless::VirtualScheduler& scheduler = rig.kit.scheduler;
  NetworkRecording recording;
  replay::Replay& r = recording.replay;
  r.network = std::move(players);
  // The start as the rules stand after BeginTwoPlayer, which the rig called.
  r.start = replay::StartState{.model = rig.game.Model(),
                               .intent = rig.game.Intent(),
                               .match = rig.match.State(),
                               .timeLeft = rig.match.TimeLeftText(),
                               .records = Records{},
                               .random = {.seed = NetworkRandomSeed, .drawn = 0}};

  // The event is stored before it is applied: applying it may open a box, whose own events must
  // come after it in the list.
  const auto keep = [&](const MatchInput& input) {
    r.events.push_back(replay::Event{.ms = scheduler.Now(), .input = input});
    rig.match.Apply(input);
    if (std::holds_alternative<SimulationTick>(input)) {
      recording.tickHashes.push_back(
          replay::StateHash(rig.game.Model(), rig.game.Intent(), rig.match.State()));
    }
  };
  // Cut short: the end the rules told, if any, else the match as it stands.
  const auto leave = [&] {
    const MatchState& s = rig.match.State();
    r.claim = rig.ended ? Told(*rig.ended)
                        : replay::Outcome{.end = MatchEnd::Left,
                                          .playerScore = s.PlayerScore,
                                          .opponentScore = s.OpponentScore,
                                          .timeLeft = rig.match.TimeLeftText(),
                                          .record = std::nullopt};
  };
  // The tick now, from the virtual time: at 25 ms a tick, 75 ms is tick 3, while 80 ms would
  // throw.
  const auto tick = [&scheduler] {
    if (scheduler.Now() % SimulationIntervalMs != 0)
      throw std::logic_error("the virtual time left its ticks");
    return scheduler.Now() / SimulationIntervalMs;
  };
  // These replace the handlers the rig set, which apply the calls without keeping them.
  rig.kit.simulationTimer.SetHandler([&] { keep(SimulationTick{}); });
  rig.kit.countdownTimer.SetHandler([&] { keep(CountdownTick{}); });
  rig.kit.clockTimer.SetHandler([&] { keep(ClockTick{}); });
  rig.kit.boxes.onOpen = [&](std::string_view) {
    for (std::int64_t i = 0; i < script.boxTicks; ++i) {
      scheduler.Advance(SimulationIntervalMs);
      // The main loop is held up while a box is open, so the leaving tick has to be looked for
      // here as well.
      if (tick() == script.leaveAtTick) {
        leave();
        throw LeftInABox{};
      }
    }
    // Kept but not applied: the rules go on when this handler returns.
    r.events.push_back(replay::Event{.ms = scheduler.Now(), .input = BoxAnswered{}});
  };

  try {
    while (true) {
      const std::int64_t now = tick();
      // Checked before the tick's inputs, so a match left at tick 0 has no events.
      if (now == script.leaveAtTick) {
        leave();
        break;
      }
      if (now > script.tickLimit) throw std::runtime_error("the match did not end in time");
      std::vector<MatchInput> inputs;
      if (now == 0) inputs.emplace_back(StartCommand{});
      if (script.players == NetworkScript::Players::Keepers) {
        for (MatchInput& input : KeeperInputs(rig)) inputs.push_back(std::move(input));
      } else {
        // The rig's press at step 0 is dropped, as StartCommand has already started the match.
        for (MatchInput& input : rig.ScriptedInputs(now)) {
          if (!std::holds_alternative<ButtonPress>(input)) inputs.push_back(std::move(input));
        }
      }
      for (const MatchInput& input : inputs) keep(input);
      for (const NetworkScript::Pause& pause : script.pauses) {
        if (pause.tick != now) continue;
        const PlayStatus before = rig.match.State().PlayState;
        keep(pause.input);
        const PlayStatus after = rig.match.State().PlayState;
        // A change from or to Idle is the match starting or ending, not a pause.
        if (before != after && before != PlayStatus::Idle && after != PlayStatus::Idle)
          ++recording.pausesThatSwitched;
      }
      scheduler.Advance(SimulationIntervalMs);
      // The end can be told while the rules still have work to do, so the loop also waits for
      // Idle.
      if (rig.ended && rig.match.State().PlayState == PlayStatus::Idle) {
        r.claim = Told(*rig.ended);
        break;
      }
    }
  } catch (const LeftInABox&) {
    // The claim was already set by leave() before the throw.
    recording.leftInABox = true;
  }
  return recording;
}

}  // namespace skorvane::testing

#pragma once
// A match between two players recorded headless as the network session
// records one: the two-player rig's controller, its three timers' calls kept
// at the virtual time they fire, every other input at its tick's time (tick x
// 25 ms) after them, the Start at tick 0 first. Each box the rules open stays
// open for `boxTicks` ticks while the timers go on behind it (their calls
// kept, the simulation's dropped while its own handler runs) and closes with
// one answer at the tick it closes. The match runs to its end (a win, a
// defeat, the time up) or is cut short at `leaveAtTick`, a box open or not:
// its claim the end the rules told, or else left, as the match stood after
// the last event.

#include <cstdint>
#include <vector>

#include "match/match_input.h"
#include "replay/replay.h"

namespace skorvane::testing {

struct NetworkScript {
  enum class Players : std::uint8_t {
    Chasers,  // each side goes for the puck in its own half
    Keepers,  // each side stands before its goal, across with the puck
  };
  Players players = Players::Chasers;
  std::int64_t boxTicks = 3;
  // Pause inputs, plain inputs whichever side gave them: the host's P and
  // the guest's presses.
  struct Pause {
    std::int64_t tick;
    MatchInput input;
  };
  std::vector<Pause> pauses{};
  std::int64_t leaveAtTick = -1;  // none: to the match's end
  std::int64_t tickLimit = std::int64_t{20} * 60 * 40;
};

struct NetworkRecording {
  replay::Replay replay;
  // The state digest (replay/state_hash.h) after every simulation tick.
  std::vector<std::uint64_t> tickHashes;
  // How many of the script's pauses turned the match from running to paused
  // or back.
  int pausesThatSwitched = 0;
  bool leftInABox = false;  // cut short while a box stood open
};

NetworkRecording RecordNetworkMatch(const NetworkScript& script, replay::NetworkMatch players);

}  // namespace skorvane::testing

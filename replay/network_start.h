#pragma once
// The network start: the state a match between two players begins from, as
// MatchController::BeginTwoPlayer leaves the rules (and as each of its match
// resets does): the reset's places with both mallets at rest on their
// targets, the opponent's memory cleared, 0-0, the full clock, level 0, idle,
// the serve toward the host, every record "NO RECORD" (such a match uses none,
// and the file is the same on both machines) and the random source at seed
// NetworkRandomSeed, nothing drawn.

#include "replay/replay.h"

namespace skorvane::replay {

// Taken from the rules themselves, on a controller of its own.
StartState NetworkStart();

// A replay of a match between two players as it begins: the network start,
// the names, this program's version, no events yet and the claim still to
// be set.
Replay NetworkReplay(NetworkMatch players);

}  // namespace skorvane::replay

#pragma once
// The digest both sides of a network match send for every tick they have
// confirmed: the rules' whole state after the tick, as the rollback keeps it
// (the rink, the opponent's memory, the match state and the controller's
// hidden flags, the friend's target, the draws of the match's random source,
// the virtual time and each timer's switch and due time). Labels, sounds and
// the timers' call counts are left out: they are what each side showed, not
// the rules. Two sides with one digest for a tick hold the same match there.

#include <cstdint>

#include "match/headless/match_snapshot.h"

namespace skorvane::net {

std::uint64_t MatchDigest(const headless::MatchSnapshot& snapshot);

}  // namespace skorvane::net

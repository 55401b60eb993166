#pragma once
// A whole headless match as one value, for rollback: the rink model, the
// opponent's memory, the controller's state and hidden flags
// (ControllerSnapshot), the virtual time and each of the kit's three timers'
// switch and due time. Taken between calls; restoring it and playing the same
// inputs again plays the same ticks, bit for bit. Labels, boxes and the rink
// input are shown again from the state as it is restored; drawing is left to
// the caller (only the present is drawn). A match between two players draws
// only from the controller's own random source, which is in the snapshot; in
// a match against the computer the opponent draws from the caller's, which
// the caller keeps.

#include <array>
#include <cstdint>

#include "match/controller_snapshot.h"
#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "match/headless/virtual_scheduler.h"
#include "opponent/opponent.h"
#include "sim/rink_model.h"

namespace skorvane::headless {

struct MatchSnapshot {
  RinkModel model;
  OpponentIntent intent;
  ControllerSnapshot controller;
  std::int64_t now = 0;
  // The simulation, countdown and clock timers, in that order.
  std::array<VirtualTimer::Place, 3> timers;

  bool operator==(const MatchSnapshot&) const = default;
};

// The game must run on the kit's own timers.
MatchSnapshot TakeSnapshot(const Game& game, const HeadlessKit& kit);
void RestoreSnapshot(Game& game, HeadlessKit& kit, const MatchSnapshot& snapshot);

}  // namespace skorvane::headless

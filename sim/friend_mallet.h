#pragma once
// The friend's mallet in a match between two players: mallet 1 follows the
// friend's pointer target by the rule the player's mallet follows its own.
// The player's mallet starts each tick where the last one left it and takes
// its target as the tick resolves; the friend's starts each tick where it
// stands (its SubX, SubY take its X, Y) and takes its target in the same
// step, so its velocity for the tick, and with it the strength of its hits,
// is worked out from the same two places the player's is.

#include "sim/rink_model.h"
#include "sim/tick_hooks.h"

namespace skorvane {

class FriendMallet final : public OpponentMove {
 public:
  explicit FriendMallet(const PlayerTarget& target) : target_(target) {}
  // Moves mallet 1 to the friend's target; reads nothing else, draws nothing.
  void MoveOpponent(RinkModel& model, RandomSource& random) override;

 private:
  const PlayerTarget& target_;
};

}  // namespace skorvane

#pragma once
// What someone watching a match may see that no port shows: the moment the
// tick hands a goal to the goal handler, before the handler has done anything
// (the clock still runs, the score still reads as before, no box is open).
// The game runs without a watcher; the headless tools and the traces use one.

#include "sim/rink_model.h"

namespace skorvane {

class MatchWatcher {
 public:
  virtual ~MatchWatcher() = default;
  // side is the goal code: Goal::ForPlayer or Goal::ForOpponent.
  virtual void GoalHandedOver(Goal side) = 0;
};

}  // namespace skorvane

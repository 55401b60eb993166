/*
 * Chooses the mallet's routine by level; on level 2, intent and random stay untouched.
 */
#include "opponent/opponent.h"

namespace skorvane {

void MoveOpponent(int level, RinkModel& model, OpponentIntent& intent, RandomSource& random) {
  if (level == 2) {
    MoveBalancedOpponent(model);
  } else {
    MoveTunedOpponent(LevelProfiles[level], model, intent, random);
  }
}

}  // namespace skorvane

/*
 * Moves mallet 1 straight to the friend's target, first saving its old place in SubX, SubY.
 */
#include "sim/friend_mallet.h"

namespace skorvane {

void FriendMallet::MoveOpponent(RinkModel& model, RandomSource&) {
  Mallet& m = model.mallets[OpponentMallet];
  m.SubX = m.X;
  m.SubY = m.Y;
  m.X = target_.X;
  m.Y = target_.Y;
}

}  // namespace skorvane

#include "opponent/opponent.h"

namespace skorvane {

void MoveOpponent(std::int16_t level, RinkModel& model, OpponentIntent& intent, RandomSource& random) {
  if (level == 2) {
    MoveBalancedOpponent(model);
  } else {
    MoveTunedOpponent(LevelProfiles[level], model, intent, random);
  }
}

// Placeholders until the opponent's decisions land: the mallet only remembers
// where it stood.
void MoveTunedOpponent(const OpponentProfile&, RinkModel& model, OpponentIntent&, RandomSource&) {
  Mallet& m = model.mallets[OpponentMallet];
  m.SubX = m.X;
  m.SubY = m.Y;
}

void MoveBalancedOpponent(RinkModel& model) {
  Mallet& m = model.mallets[OpponentMallet];
  m.SubX = m.X;
  m.SubY = m.Y;
}

}  // namespace skorvane

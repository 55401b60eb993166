/*
 * Puts the puck and mallets in their places for a match, for a serve and on the label click.
 * Wherever a mallet is placed, its sub-step place is set to match, because a tick derives mallet
 * velocity from the distance between X, Y and SubX, SubY.
 */
#include "sim/rink_model.h"

#include "sim/numbers.h"
#include "sim/tick_hooks.h"

namespace skorvane {

void PlaceForMatchStart(RinkModel& model, double rinkWidth, double rinkHeight) {
  Mallet& opponent = model.mallets[OpponentMallet];
  // On a 240 by 400 rink these fractions give (120, 40), (120, 360) and (120, 200).
  opponent.X = Store(0.5 * rinkWidth);
  opponent.Y = Store(0.1 * rinkHeight);
  opponent.SubX = opponent.X;
  opponent.SubY = opponent.Y;

  Mallet& player = model.mallets[PlayerMallet];
  player.X = Store(0.5 * rinkWidth);
  player.Y = Store(0.9 * rinkHeight);
  player.SubX = player.X;
  player.SubY = player.Y;

  Puck& puck = model.puck;
  puck.X = Store(0.5 * rinkWidth);
  puck.Y = Store(0.5 * rinkHeight);
  puck.VX = 0;
  puck.VY = 0;
}

void ResetFaceOff(RinkModel& model, RinkDrawing& drawing) {
  model.puck = Puck{120, 200, 0, 0};

  Mallet& opponent = model.mallets[OpponentMallet];
  opponent.X = 120;
  opponent.Y = 40;
  opponent.SubX = opponent.X;
  opponent.SubY = opponent.Y;

  Mallet& player = model.mallets[PlayerMallet];
  // A goal ends the tick before the player's sub-step place catches up with X, Y, so it is done
  // here.
  player.SubX = player.X;
  player.SubY = player.Y;

  drawing.DrawFaceOff(model);
}

void PlacePuckOnOpponent(RinkModel& model) {
  const Mallet& opponent = model.mallets[OpponentMallet];
  model.puck.X = opponent.X;
  model.puck.Y = opponent.Y;
  model.puck.VX = 0;
  model.puck.VY = 0;
}

}  // namespace skorvane

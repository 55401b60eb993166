#pragma once
// One simulation tick: the opponent moves, the player's mallet takes the
// pointer target, and the tick's time is resolved in events (wall contacts,
// contacts with one chosen mallet, goals) before the rest is simulated freely.
//
// One tick's road: a pointer move over the rink becomes the clamped target
// (match/player_input); the 25 ms timer runs StepSimulation, whose mallets and
// puck are drawn through RinkDrawing into the shell's surfaces (ui/rink_renderer),
// and the rink widget repaints the squares that changed on the screen.

#include <cstdint>

#include "sim/rink_model.h"
#include "sim/tick_hooks.h"

namespace skorvane {

// What a tick reaches outside the model, at exactly the points its rules name.
struct TickHooks {
  RinkDrawing& drawing;
  SoundCues& sounds;
  RandomSource& random;
  GoalHandler& goals;
};

// Moves the puck by its velocity over t and holds it inside the rink.
void AdvancePuck(Puck& puck, float t);

// Moves both mallets' sub-step places by their velocities over t.
void AdvanceMallets(Mallets& mallets, float t);

// The tick after the opponent's move: the player's mallet takes the target,
// both mallets' velocities follow from how far they moved, the events are
// resolved, the rest is simulated, a resting puck is freed and all is drawn.
void ResolveTick(RinkModel& model, TickHooks& hooks);

// Advances the game by one TickTime: the opponent moves, then ResolveTick. A
// goal ends the tick: OnGoal is its last call.
void StepSimulation(RinkModel& model, OpponentMove& opponent, TickHooks& hooks);

}  // namespace skorvane

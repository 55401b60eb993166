#pragma once
// Impact prediction and collision response: when the puck next meets a wall or
// a mallet if nothing changes, whether a wall contact is a goal, and the new
// puck velocities of a contact. Nothing here advances time or moves a mallet.

#include <cstdint>

#include "sim/rink_model.h"

namespace skorvane {

// Time until the puck's centre reaches wall w's contact line, or NoImpact.
float TimeToWall(const Puck& puck, Wall wall);

struct WallTime {
  float time;  // at most TickTime
  Wall wall;   // Wall::None when no wall is reached before TickTime
};
// The first wall reached within one tick; a corner reports the lower code.
WallTime EarliestWall(const Puck& puck);

// Time until puck and mallet k (at its sub-step place) are ContactDistance
// apart, or NoImpact. An overlapping puck reports when it would leave.
float TimeToMallet(const RinkModel& model, int k);

// After a wall contact: the goal scored, given the mallet the tick is testing.
Goal CheckGoal(const Puck& puck, int testedMallet);

void BounceWall(Puck& puck, Wall wall);

// Angle of the vector from (x1, y1) to (x2, y2), with pi taken as 3.14159.
float DirectionAngle(float x1, float y1, float x2, float y2);

// Pushes a puck found inside a mallet out to SeparationDistance.
void SeparatePuck(RinkModel& model);

// The puck's new velocity after a contact with mallet k.
void BounceMallet(RinkModel& model, int k);

}  // namespace skorvane

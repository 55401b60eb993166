#pragma once
// What the rules reach of the outside world: drawing, the four sound cues, the
// random source, the goal handler and the opponent's move. The game's shell implements them; tests
// and simtrace hand in recording fakes.

#include <cstdint>

#include "sim/rink_model.h"

namespace skorvane {

// The surfaces of the rink: the drawing names the first two, the pointer's
// events come from the first and the last.
enum class Surface : std::int16_t { VisibleRink = 0, BackBuffer = 1, SidePanel = 2 };

// The rink drawing operations, on the visible rink or the back buffer.
// The puck's drawing takes the puck's place at the call; mallet places are
// passed in; the full redraws read the model they are handed.
class RinkDrawing {
 public:
  virtual ~RinkDrawing() = default;
  // Incremental puck redraw on the visible rink.
  virtual void DrawPuck(float x, float y) = 0;
  // The puck drawn onto a surface, nothing restored.
  virtual void DrawPuckOn(Surface surface, float x, float y) = 0;
  // Restores the rink where mallet `index` was drawn before and draws it anew.
  virtual void DrawMallet(int index, float newX, float newY, float prevX, float prevY) = 0;
  // Full redraw through the back buffer: mallets at their sub-step places, the puck on top.
  virtual void RedrawRink(const RinkModel& model) = 0;
  // The reset scene becomes the retained image, then reaches the screen.
  virtual void ResetRinkImage(const RinkModel& model) = 0;
  // Both surfaces cleared, both mallets and the puck drawn in place.
  virtual void DrawFaceOff(const RinkModel& model) = 0;
};

enum class SoundCue : std::uint8_t { MeetWall, Hit, Smash, GoalDrop };

class SoundCues {
 public:
  virtual ~SoundCues() = default;
  // Asynchronous: returns at once; a cue still playing is cut off.
  virtual void Play(SoundCue cue) = 0;
};

// One uniform value in [0, 1) per call.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Draw() = 0;
};

class GoalHandler {
 public:
  virtual ~GoalHandler() = default;
  virtual void OnGoal(Goal side) = 0;
};

// The opponent's move at the start of each tick: its mallet's SubX, SubY take
// its X, Y, then X, Y move. It reads the puck and never changes it or the
// player's mallet. The opponent's folder implements it for the six levels.
class OpponentMove {
 public:
  virtual ~OpponentMove() = default;
  virtual void MoveOpponent(RinkModel& model, RandomSource& random) = 0;
};

// Sounds that are never heard, for headless runs and a game started without
// sound: it only counts the cues.
class SilentSounds final : public SoundCues {
 public:
  int played = 0;
  void Play(SoundCue) override { ++played; }
};

// A drawing that draws nothing, for headless runs.
class NoDrawing final : public RinkDrawing {
 public:
  void DrawPuck(float, float) override {}
  void DrawPuckOn(Surface, float, float) override {}
  void DrawMallet(int, float, float, float, float) override {}
  void RedrawRink(const RinkModel&) override {}
  void ResetRinkImage(const RinkModel&) override {}
  void DrawFaceOff(const RinkModel&) override {}
};

}  // namespace skorvane

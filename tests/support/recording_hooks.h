#pragma once
// Fakes for the tick's outside world: they record every request, in order, with
// the coordinates it was made with, and hand out scripted draws.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sim/tick.h"
#include "sim/tick_hooks.h"

namespace skorvane::testing {

// One line per request, e.g. "puck 120 200", "mallet 0 120 360 from 120 360",
// "sound wall", "goal 0", "draw", "redraw".
class RecordingHooks final : public RinkDrawing,
                             public SoundCues,
                             public RandomSource,
                             public GoalHandler {
 public:
  std::vector<std::string> log;
  std::deque<double> draws;  // handed out in order; running out fails the test
  int drawsTaken = 0;

  void DrawPuck(float x, float y) override;
  void DrawPuckOn(Surface surface, float x, float y) override;
  void DrawMallet(int index, float newX, float newY, float prevX, float prevY) override;
  void RedrawRink(const RinkModel& model) override;
  void ResetRinkImage(const RinkModel& model) override;
  void DrawFaceOff(const RinkModel& model) override;
  void Play(SoundCue cue) override;
  double Draw() override;
  void OnGoal(Goal side) override;

  TickHooks Hooks() { return TickHooks{*this, *this, *this, *this}; }
  // The requests whose text starts with the prefix.
  std::vector<std::string> Only(const std::string& prefix) const;
};

std::string Fmt(float v);  // %.9g

}  // namespace skorvane::testing

// Over many random rinks, pointer paths and levels, every tick leaves the puck
// inside the rink (or in a goal at the end of a goal tick) and every value finite.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "opponent/opponent.h"
#include "sim/clock_random.h"
#include "sim/tick.h"

namespace skorvane {
namespace {

class GoalCounter final : public SoundCues, public GoalHandler {
 public:
  void Play(SoundCue) override {}
  void OnGoal(Goal side) override {
    ++goals;
    lastSide = side;
  }
  int goals = 0;
  Goal lastSide = Goal::None;
};

bool AllFinite(const RinkModel& m) {
  const float values[] = {m.puck.X, m.puck.Y, m.puck.VX, m.puck.VY};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  for (const Mallet& k : m.mallets) {
    const float mv[] = {k.X, k.Y, k.SubX, k.SubY, k.VX, k.VY, k.Speed};
    for (float v : mv)
      if (!std::isfinite(v)) return false;
  }
  return true;
}

TEST(TickProperty, PuckStaysInTheRinkAndValuesStayFinite) {
  std::mt19937 rng(20261220);
  std::uniform_real_distribution<float> x(15, 225), y(225.5f, 385), speed(-3000, 3000), px(10, 230),
      py(10, 390);
  std::uniform_int_distribution<int> level(0, 5), jump(0, 9);
  ClockRandom random(7);
  NoDrawing drawing;
  long ticks = 0, goals = 0;
  for (int run = 0; run < 300; ++run) {
    RinkModel model;
    OpponentIntent intent;
    PlaceForMatchStart(model, RinkWidth, RinkHeight);
    model.puck = {px(rng), py(rng), speed(rng), speed(rng)};
    model.target = {x(rng), y(rng)};
    const int lvl = level(rng);
    for (int t = 0; t < 800; ++t, ++ticks) {
      // A pointer that mostly glides and sometimes jumps across the half.
      if (jump(rng) == 0) {
        model.target = {x(rng), y(rng)};
      } else {
        model.target.X = static_cast<float>(Clamp(model.target.X + (x(rng) - 120) / 10, 15, 225));
        model.target.Y =
            static_cast<float>(Clamp(model.target.Y + (y(rng) - 305) / 10, 225.5, 385));
      }
      GoalCounter hooks;
      TickHooks h{drawing, hooks, random, hooks};
      LevelOpponent opponent(lvl, intent);
      StepSimulation(model, opponent, h);
      ASSERT_TRUE(AllFinite(model)) << "run " << run << " tick " << t;
      if (hooks.goals > 0) {
        ASSERT_EQ(hooks.goals, 1);
        // In the goal, beyond the wall it was scored through.
        EXPECT_TRUE(hooks.lastSide == Goal::ForPlayer ? model.puck.Y < 10 : model.puck.Y > 390);
        ++goals;
        ResetFaceOff(model, drawing);
        continue;
      }
      ASSERT_GE(model.puck.X, 10) << "run " << run << " tick " << t;
      ASSERT_LE(model.puck.X, 230) << "run " << run << " tick " << t;
      ASSERT_GE(model.puck.Y, 10) << "run " << run << " tick " << t;
      ASSERT_LE(model.puck.Y, 390) << "run " << run << " tick " << t;
      // The opponent's mallet never leaves its half.
      ASSERT_LE(model.mallets[OpponentMallet].Y, 185);
    }
  }
  EXPECT_GT(goals, 0);
  RecordProperty("ticks", static_cast<int>(ticks));
}

}  // namespace
}  // namespace skorvane

// Rollback: a whole match between two players played once with its snapshot,
// digest and labels kept after every step; then, from chosen steps (in the
// first countdown, just before a goal, in a goal's countdown, in a held
// countdown, in a pause in play, in play), the snapshot is restored, the same
// inputs are played again, and every step gives the same snapshot, digest and
// labels as the first time.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/label.h"
#include "tests/support/two_player_rig.h"

namespace skorvane::testing {
namespace {

struct ShownLabel {
  std::string text;
  bool visible = false;
  Rgb colour{};
  bool operator==(const ShownLabel&) const = default;
};
using ShownLabels = std::array<ShownLabel, MatchLabelCount>;

ShownLabels LabelsOf(const TwoPlayerRig& rig) {
  ShownLabels shown;
  for (const MatchLabel label : AllMatchLabels) {
    const auto& l = rig.kit.labels[label];
    shown[static_cast<std::size_t>(label)] = ShownLabel{l.text, l.visible, l.colour};
  }
  return shown;
}

struct Kept {
  std::vector<MatchInput> inputs;    // applied at this step, before its 25 ms
  headless::MatchSnapshot snapshot;  // after the step
  std::uint64_t digest = 0;
  ShownLabels labels;
  bool rinkInput = false;
};

constexpr std::int64_t StepLimit = 10000;

// Plays the scripted match to its end (or the limit), keeping every step;
// index 0 is the state before the first step.
std::vector<Kept> PlayOnce(TwoPlayerRig& rig) {
  std::vector<Kept> kept;
  kept.push_back({{}, rig.Snapshot(), rig.Digest(), LabelsOf(rig), rig.kit.shell.rinkInput});
  for (std::int64_t step = 0; step < StepLimit; ++step) {
    std::vector<MatchInput> inputs = rig.ScriptedInputs(step);
    rig.Step(inputs);
    kept.push_back(
        {std::move(inputs), rig.Snapshot(), rig.Digest(), LabelsOf(rig), rig.kit.shell.rinkInput});
    if (rig.ended && rig.match.State().PlayState == PlayStatus::Idle) break;
  }
  return kept;
}

// The steps of a first run, for choosing the pauses.
struct Landmarks {
  std::int64_t firstGoal = -1;             // the step whose tick scored first
  std::int64_t playAfterSecondServe = -1;  // a step in play after the second serve
};

Landmarks Find(const std::vector<Kept>& kept) {
  Landmarks marks;
  int serves = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    const MatchState& a = kept[i - 1].snapshot.controller.state;
    const MatchState& b = kept[i].snapshot.controller.state;
    if (marks.firstGoal < 0 && b.PlayerScore + b.OpponentScore > a.PlayerScore + a.OpponentScore)
      marks.firstGoal = static_cast<std::int64_t>(i) - 1;
    if (a.CountdownStep != 0 && b.CountdownStep == 0) ++serves;  // only the serve clears it
    if (serves == 2 && marks.playAfterSecondServe < 0 && kept[i].snapshot.timers[2].enabled)
      marks.playAfterSecondServe = static_cast<std::int64_t>(i) + 5;
  }
  return marks;
}

class Rollback : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dry run finds the first goal: the match then holds its countdown with
    // P 10 steps after the goal and resumes 40 steps later. A second dry run
    // with that hold finds a step in play after the second serve: the match
    // pauses there for 80 steps.
    std::vector<std::int64_t> pauses;
    {
      TwoPlayerRig dry;
      const Landmarks marks = Find(PlayOnce(dry));
      ASSERT_GE(marks.firstGoal, 0) << "the scripted match scores";
      pauses = {marks.firstGoal + 10, marks.firstGoal + 50};
    }
    {
      TwoPlayerRig dry;
      dry.pauseKeySteps = pauses;
      const Landmarks marks = Find(PlayOnce(dry));
      ASSERT_GE(marks.playAfterSecondServe, 0) << "the scripted match serves twice";
      pauses.push_back(marks.playAfterSecondServe);
      pauses.push_back(marks.playAfterSecondServe + 80);
    }
    rig_ = std::make_unique<TwoPlayerRig>();
    rig_->pauseKeySteps = pauses;
    kept_ = PlayOnce(*rig_);
    ASSERT_TRUE(rig_->ended.has_value()) << "the match ends within the limit";
  }

  // Indices of the kept steps matching `holds`, the first one.
  std::int64_t FirstWhere(const std::function<bool(const Kept&)>& holds) const {
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      if (holds(kept_[i])) return static_cast<std::int64_t>(i);
    }
    return -1;
  }

  // Restores kept step n into `rig` and plays m steps again, checking each.
  void ReplayFrom(TwoPlayerRig& rig, std::int64_t n, std::int64_t m) {
    SCOPED_TRACE("from step " + std::to_string(n));
    rig.Restore(kept_[static_cast<std::size_t>(n)].snapshot);
    ASSERT_EQ(rig.Snapshot(), kept_[static_cast<std::size_t>(n)].snapshot);
    ASSERT_EQ(LabelsOf(rig), kept_[static_cast<std::size_t>(n)].labels);
    ASSERT_EQ(rig.kit.shell.rinkInput, kept_[static_cast<std::size_t>(n)].rinkInput);
    const auto last = std::min<std::int64_t>(n + m, static_cast<std::int64_t>(kept_.size()) - 1);
    for (std::int64_t i = n + 1; i <= last; ++i) {
      const Kept& k = kept_[static_cast<std::size_t>(i)];
      rig.Step(k.inputs);
      ASSERT_EQ(rig.Digest(), k.digest) << "step " << i;
      ASSERT_EQ(rig.Snapshot(), k.snapshot) << "step " << i;
      ASSERT_EQ(LabelsOf(rig), k.labels) << "step " << i;
      ASSERT_EQ(rig.kit.shell.rinkInput, k.rinkInput) << "step " << i;
    }
  }

  std::unique_ptr<TwoPlayerRig> rig_;
  std::vector<Kept> kept_;
};

TEST_F(Rollback, RestoredStepsPlayAgainBitForBit) {
  auto controller = [](const Kept& k) -> const ControllerSnapshot& {
    return k.snapshot.controller;
  };
  const auto goals = [&](const Kept& k) {
    return controller(k).state.PlayerScore + controller(k).state.OpponentScore;
  };
  const std::int64_t firstGoal = FirstWhere([&](const Kept& k) { return goals(k) > 0; });
  const std::int64_t held = FirstWhere([&](const Kept& k) { return controller(k).countdownHeld; });
  const std::int64_t pausedInPlay = FirstWhere([&](const Kept& k) {
    return controller(k).state.PlayState == PlayStatus::Paused && !controller(k).countdownHeld;
  });
  // The end's reset clears the score: the last goal is the step of the
  // highest count.
  int most = 0;
  for (const Kept& k : kept_) most = std::max(most, goals(k));
  const std::int64_t lastGoal = FirstWhere([&](const Kept& k) { return goals(k) == most; });
  ASSERT_GT(firstGoal, 0);
  ASSERT_GT(held, firstGoal) << "a countdown was held";
  ASSERT_GT(pausedInPlay, held) << "play was paused";

  struct From {
    const char* what;
    std::int64_t n;
    std::int64_t m;
  };
  const std::int64_t end = static_cast<std::int64_t>(kept_.size()) - 1;
  const From froms[] = {
      {"the start", 0, 300},
      {"the first countdown", 20, 300},
      {"just before the first goal", firstGoal - 3, 250},
      {"the first goal's countdown", firstGoal + 5, 120},
      {"a held countdown", held + 2, 200},
      {"a pause in play", pausedInPlay + 3, 200},
      {"just before a pause", pausedInPlay - 2, 20},
      {"in play", pausedInPlay + 400, 400},
      {"before the last goal", lastGoal - 40, 60},
      {"the end", end - 150, 150},
  };
  // In the rig that played on to the end, and in a fresh one.
  for (const From& f : froms) {
    SCOPED_TRACE(f.what);
    ASSERT_GE(f.n, 0);
    ReplayFrom(*rig_, f.n, f.m);
    TwoPlayerRig fresh;
    ReplayFrom(fresh, f.n, f.m);
  }
}

TEST_F(Rollback, RestoringTakesBackWhatCameAfter) {
  // Restored to the first step, the score, the clock and the time are those
  // of the start again, though the rig has played the whole match.
  rig_->Restore(kept_[1].snapshot);
  EXPECT_EQ(rig_->match.State().PlayerScore, 0);
  EXPECT_EQ(rig_->match.State().OpponentScore, 0);
  EXPECT_EQ(rig_->match.TimeLeftText(), "3:00");
  EXPECT_EQ(rig_->kit.scheduler.Now(), SimulationIntervalMs);
  EXPECT_EQ(rig_->match.State().PlayState, PlayStatus::Running);
  EXPECT_NE(rig_->Digest(), kept_.back().digest);
}

TEST(RollbackSnapshot, IsRefusedFromInsideATimersCall) {
  TwoPlayerRig rig;
  const headless::MatchSnapshot start = rig.Snapshot();
  bool refused = false;
  rig.kit.simulationTimer.SetHandler([&] {
    try {
      rig.Restore(start);
    } catch (const std::logic_error&) {
      refused = true;
    }
  });
  rig.Step(rig.ScriptedInputs(0));
  rig.kit.scheduler.Advance(SimulationIntervalMs);
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace skorvane::testing

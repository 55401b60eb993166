#pragma once
// A match between two players headless: the real match controller on the
// headless kit (no drawing, boxes closed at once), fake records, and both
// players' pointers scripted from what each one's screen shows. Each step is
// 25 ms of virtual time: the step's inputs are applied, then the time passes.

#include <cstdint>
#include <optional>
#include <vector>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "match/headless/match_snapshot.h"
#include "match/match_input.h"
#include "match/match_watcher.h"
#include "sim/clock_random.h"
#include "tests/support/fakes.h"

namespace skorvane::testing {

class TwoPlayerRig final : private MatchWatcher {
 public:
  TwoPlayerRig();
  TwoPlayerRig(const TwoPlayerRig&) = delete;
  TwoPlayerRig& operator=(const TwoPlayerRig&) = delete;

  // The scripted inputs of a step, from the state as it stands: a press that
  // starts the match at step 0, then each side's pointer chasing the puck in
  // its own half as its own screen shows it, the friend's in the friend's
  // window; and a press of P at each of `pauseKeySteps`.
  std::vector<MatchInput> ScriptedInputs(std::int64_t step) const;
  // Applies the inputs, then lets 25 ms pass.
  void Step(const std::vector<MatchInput>& inputs);

  headless::MatchSnapshot Snapshot() { return headless::TakeSnapshot(game, kit); }
  void Restore(const headless::MatchSnapshot& s) { headless::RestoreSnapshot(game, kit, s); }
  // The state digest the replays use.
  std::uint64_t Digest() const;

  std::vector<std::int64_t> pauseKeySteps;

  std::optional<MatchEnded> ended;  // how the match ended, as it told it
  int goals = 0;                    // goals handed over

  ShellLog log;
  headless::HeadlessKit kit;
  ClockRandom random{20270102};
  FakeRecordBook records{log};
  Game game;
  MatchController& match;

 private:
  void GoalHandedOver(Goal) override { ++goals; }
  void Ended(const MatchEnded& e) override { ended = e; }
};

}  // namespace skorvane::testing

/*
 * Copies a headless match's game and timer state into one value and writes it back in the order
 * the controller's restore relies on.
 */
#include "match/headless/match_snapshot.h"

namespace skorvane::headless {

MatchSnapshot TakeSnapshot(const Game& game, const HeadlessKit& kit) {
  return MatchSnapshot{
      .model = game.Model(),
      .intent = game.Intent(),
      .controller = game.Match().TakeSnapshot(),
      .now = kit.scheduler.Now(),
      .timers = {kit.simulationTimer.Where(), kit.countdownTimer.Where(), kit.clockTimer.Where()}};
}

void RestoreSnapshot(Game& game, HeadlessKit& kit, const MatchSnapshot& snapshot) {
  kit.scheduler.PutBackNow(snapshot.now);
  kit.simulationTimer.PutBack(snapshot.timers[0]);
  kit.countdownTimer.PutBack(snapshot.timers[1]);
  kit.clockTimer.PutBack(snapshot.timers[2]);
  game.Model() = snapshot.model;
  game.Intent() = snapshot.intent;
  // Last, because the controller reads whether the countdown timer is on to show or hide its
  // digit.
  game.Match().RestoreSnapshot(snapshot.controller);
}

}  // namespace skorvane::headless

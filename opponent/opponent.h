#pragma once
// The computer opponent: once per tick it moves the top mallet according to
// the level. Level 2 plays a fixed routine; the other levels share one
// randomised routine tuned by the level's profile.

#include <array>
#include <cstdint>

#include "sim/levels.h"
#include "sim/rink_model.h"
#include "sim/tick_hooks.h"

namespace skorvane {

struct OpponentProfile {
  float StepSize;          // pixels per tick of a walk; a strike walks twice as far
  float AttackDepth;       // strike zone depth as a fraction of 200 pixels
  std::int16_t AimSpread;  // width of the random error added to an interception point
  float AttackChance;      // per tick, of striking at an approaching puck when ready
  float RetreatChance;     // of falling back toward the goal when not intercepting
  float Alertness;         // of noticing, hanging back and recentring
};

// The tuned opponent's memory. It lives as long as the game: neither a match
// reset, a face-off nor a level change touches it.
struct OpponentIntent {
  std::int32_t TargetX = 0;
  std::int32_t TargetY = 0;
  bool Moving = false;          // a target is being approached; no new decision meanwhile
  bool Fast = false;            // the walk uses the strike step
  bool StrikeReady = false;     // at an interception point: may strike an approaching puck
  bool ReadyOnArrival = false;  // StrikeReady takes this value when the target is reached
  bool operator==(const OpponentIntent&) const = default;
};

// The profiles of levels 0..5; level 2 has none (its row is never read).
extern const std::array<OpponentProfile, LevelCount> LevelProfiles;

// The strike zone's far edge, AttackDepth x 200 rounded.
std::int32_t AttackLine(const OpponentProfile& profile);

// Moves the opponent's mallet for the level: its SubX, SubY take its X, Y, then
// X, Y move. Reads the puck; never changes it or the player's mallet.
void MoveOpponent(int level, RinkModel& model, OpponentIntent& intent, RandomSource& random);

void MoveTunedOpponent(const OpponentProfile& profile, RinkModel& model, OpponentIntent& intent,
                       RandomSource& random);

void MoveBalancedOpponent(RinkModel& model);

// The opponent of one level with its memory, as the tick moves it.
class LevelOpponent final : public OpponentMove {
 public:
  LevelOpponent(int level, OpponentIntent& intent) : level_(level), intent_(intent) {}
  void MoveOpponent(RinkModel& model, RandomSource& random) override {
    skorvane::MoveOpponent(level_, model, intent_, random);
  }

 private:
  int level_;
  OpponentIntent& intent_;
};

}  // namespace skorvane

#pragma once
// The one owner of the game's state for the program's run: the rink model, the
// opponent's memory and the match around them.

#include "match/match_controller.h"
#include "match/match_ports.h"
#include "opponent/opponent.h"
#include "sim/rink_model.h"

namespace skorvane {

class Game {
 public:
  explicit Game(MatchPorts ports) : match_(model_, intent_, ports) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  RinkModel& Model() { return model_; }
  const RinkModel& Model() const { return model_; }
  OpponentIntent& Intent() { return intent_; }
  const OpponentIntent& Intent() const { return intent_; }
  MatchController& Match() { return match_; }
  const MatchController& Match() const { return match_; }

 private:
  RinkModel model_;
  OpponentIntent intent_;
  MatchController match_;
};

}  // namespace skorvane

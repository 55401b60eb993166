#pragma once
// What someone watching a match may see that no port shows: the moment the
// tick hands a goal to the goal handler, before the handler has done anything
// (the clock still runs, the score still reads as before, no box is open), and
// how a match ended, told as its result box opens. The game runs without a
// watcher; the recorder, the replay's playback, the headless tools and the
// traces use one.

#include <cstdint>
#include <optional>
#include <string>

#include "sim/rink_model.h"

namespace skorvane {

// How a match ended.
enum class MatchEnd : std::uint8_t {
  Win,         // the player reached 7 goals
  Defeat,      // the opponent did
  TimeUp,      // the clock ran out
  CutByStart,  // the Start command began a new match
  CutByLevel,  // the Level command ended it
  Left,        // a match between two players: a player left, or the link ended it
};

// A match's end as the match tells it: how, at which level, the scores and
// the time left's text as they stood, and for a win the record it sets, if
// it beats the level's (the record's text as it stands before the name the
// player types is added to it).
struct MatchEnded {
  MatchEnd how = MatchEnd::CutByStart;
  int level = 0;
  int playerScore = 0;
  int opponentScore = 0;
  std::string timeLeft{};
  std::optional<std::string> record{};
  bool operator==(const MatchEnded&) const = default;
};

class MatchWatcher {
 public:
  virtual ~MatchWatcher() = default;
  // side is the goal code: Goal::ForPlayer or Goal::ForOpponent.
  virtual void GoalHandedOver(Goal side) = 0;
  // Just before the box that shows the end opens (a win, a defeat, the time
  // up, the level change's question), or as Start cuts a match in progress
  // short, before anything of the new match.
  virtual void Ended(const MatchEnded& /*ended*/) {}
};

}  // namespace skorvane

#pragma once
// A recorded match: the state it began from, every input that reached the
// match in the order it received them (match_input.h), and what the match
// came to.
//
// The rules are exact: given that state (the rink, the opponent's memory, the
// match's own state, the records and the random generator's place) and those
// events, a match plays the same to the last bit, so a replay both shows a
// match again and proves how it ended.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "match/match_input.h"
#include "match/match_state.h"
#include "match/match_watcher.h"
#include "opponent/opponent.h"
#include "records/records_store.h"
#include "sim/rink_model.h"
#include "sim/tick_hooks.h"

namespace skorvane::replay {

// One input as it reached the match, with the milliseconds since the match
// began, for pacing.
struct Event {
  std::int64_t ms = 0;
  MatchInput input = SimulationTick{};
};

// Whether `event` holds an input of kind T.
template <typename T>
bool Is(const Event& event) {
  return std::holds_alternative<T>(event.input);
}

// The most numbers a replay's generator may have given before its match:
// playing it back starts by drawing them all again.
inline constexpr std::uint64_t MaxDrawn = 1'000'000'000;

// The random generator's place: its seed and how many numbers it has given.
struct RandomPlace {
  std::uint64_t seed = 0;
  std::uint64_t drawn = 0;
};

// Everything the rules carry from one match to the next.
struct StartState {
  RinkModel model;
  OpponentIntent intent;
  MatchState match;
  std::string timeLeft;  // the time left's text, which a record takes
  Records records;
  RandomPlace random;
};

// How a match ended: the match's own (match/match_watcher.h).
using skorvane::MatchEnd;

// What the match came to: the score and the time left when it ended and the
// record it set, if any (the level's new record text, name and all).
struct Outcome {
  MatchEnd end = MatchEnd::CutByStart;
  int playerScore = 0;
  int opponentScore = 0;
  std::string timeLeft;
  std::optional<std::string> record;
  bool operator==(const Outcome&) const = default;
};

// The format's version this program writes and the newest it reads.
inline constexpr int FormatVersion = 3;
// From this version on, P, Pause, Esc and leaving the game hold a countdown
// under way. Before it they did nothing during a countdown, and a replay
// written then plays by those rules, so that it proves as it did.
inline constexpr int CountdownPausesFrom = 2;
// From this version on, a replay may hold a match between two players.
inline constexpr int NetworkMatchesFrom = 3;

// A match between two players on two machines: the host played mallet 0 (the
// rules' player), the guest mallet 1 (the friend). Each name is a player's
// name (player_name.h). Such a match begins at the network start
// (network_start.h), sets no record and may end with MatchEnd::Left.
struct NetworkMatch {
  std::string hostName;
  std::string guestName;
  bool operator==(const NetworkMatch&) const = default;
};

struct Replay {
  // The format's version it was written in, and so the rules it plays by.
  int version = FormatVersion;
  StartState start;
  Outcome claim;  // what the recording says the match came to
  std::vector<Event> events;
  // Set for a match between two players; none for one against the computer.
  std::optional<NetworkMatch> network;
};

// "win", "defeat", "timeup", "start", "level", "left".
const char* EndWord(MatchEnd end);

}  // namespace skorvane::replay

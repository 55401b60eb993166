#pragma once
// A recorded match: the state it began from, everything that reached the
// rules in the order they received it, and what the match came to.
//
// The rules are exact: given that state (the rink, the opponent's memory, the
// match's own state, the records and the random generator's place) and those
// events, a match plays the same to the last bit, so a replay both shows a
// match again and proves how it ended.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/match_state.h"
#include "opponent/opponent.h"
#include "records/records_store.h"
#include "sim/rink_model.h"
#include "sim/tick_hooks.h"

namespace skorvane::replay {

// What reached the rules: one call of theirs each.
enum class EventKind : std::uint8_t {
  Tick,         // the simulation timer's handler ran
  Countdown,    // the countdown timer's handler ran
  Clock,        // the match clock's handler ran
  Move,         // the pointer moved over a surface
  Press,        // a mouse button went down over a surface
  Start,        // the Start command
  Level,        // the Level command with an item
  Records,      // the Records command
  Help,         // the Help command
  About,        // the About command
  TimeClick,    // a click on the time left
  TogglePause,  // the pause key
  Pause,        // Esc, or the player leaving the game
  Answer,       // the innermost box or window was closed
  Name,         // the name entry's OK with a name typed
};

struct Event {
  std::int64_t ms = 0;  // since the match began, for pacing
  EventKind kind = EventKind::Tick;
  Surface over = Surface::VisibleRink;  // Move, Press
  std::int16_t value = 0;               // Press: the button; Level: the item; Name: its index
  float x = 0, y = 0;                   // Move, in the surface's own pixels
  std::int16_t rinkLeft = 0, rinkTop = 0, panelLeft = 0, panelTop = 0;  // Move
};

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

enum class MatchEnd : std::uint8_t {
  Win,         // the player reached 7 goals
  Defeat,      // the opponent did
  TimeUp,      // the clock ran out
  CutByStart,  // the Start command began a new match
  CutByLevel,  // the Level command ended it
};

// What the match came to: the score and the time left when it ended and the
// record it set, if any (the level's new record text, name and all).
struct Outcome {
  MatchEnd end = MatchEnd::CutByStart;
  std::int16_t playerScore = 0;
  std::int16_t opponentScore = 0;
  std::string timeLeft;
  std::optional<std::string> record;
  bool operator==(const Outcome&) const = default;
};

struct Replay {
  StartState start;
  Outcome claim;  // what the recording says the match came to
  std::vector<Event> events;
  std::vector<std::string> names;  // the names typed, by Event::value
};

// The format's version this program writes and the newest it reads.
inline constexpr int FormatVersion = 1;

// "win", "defeat", "timeup", "start", "level".
const char* EndWord(MatchEnd end);

}  // namespace skorvane::replay

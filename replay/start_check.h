#pragma once
// Whether a replay begins where a match of the game can begin. A match is
// begun by a press while the match is idle or by the Start command, and the
// state the rules hold when that first call reaches them is not free: a
// match reset has placed the rink and cleared the match, and only what can
// happen between that reset and the call, or what a previous match can leave
// in what the reset does not touch, may differ. A replay whose start the game
// cannot be in proves nothing, however well its calls fit the rules.
//
// Idle (the first call a press -- or any call but Start -- or Start while idle):
//   puck      where the reset puts it, at rest, or on the opponent mallet's
//             reset place, at rest (a click on the time left)
//   mallets   their reset places, positions and sub-step positions alike;
//             velocities as a tick leaves them (below)
//   target    (0, 0) before any move, or inside the player's half
//   intent    what the tuned opponent can leave (below)
//   match     idle, any level, either last scorer, any countdown step,
//             no clock seconds, 180 match seconds, 0-0
//   timeleft  "3:00", or "0:00" as Time Up leaves it (countdown step 0)
// Start while a match runs or is paused: what the reset then resets may be
// anything a match reaches -- the puck on the rink, the player's mallet where
// a tick leaves it, the opponent's within its reach, 0..180 clock seconds,
// each score 0..6, the time left as the clock shows those seconds (or "0:00"
// before the first clock second after a Time Up) -- and the rest as for idle.
// Always: every record "NO RECORD", a text the records file can hold, or one
// a win sets; the generator at most MaxDrawn numbers on.
//
// A match between two players begins at the network start exactly
// (network_start.h), its first call the Start at 0 ms: the first item that
// is not is "not the network start", or the first call's line.

#include <cstddef>
#include <optional>
#include <string>

#include "replay/replay.h"

namespace skorvane::replay {

struct StartFault {
  std::size_t line;  // the file's line of the first item that is not as it can be
  std::string what;
};

// The file lines of the start's items, as the replay text lays them out for
// a match against the computer; in one between two players the names' line
// stands at NetworkLine and every line after it comes one later
// (LineIn()).
inline constexpr std::size_t NetworkLine = 2;
inline constexpr std::size_t SeedLine = 2;
inline constexpr std::size_t FirstRecordLine = 3;  // level 0; level N on 3 + N
inline constexpr std::size_t PuckLine = 9;
inline constexpr std::size_t FirstMalletLine = 10;  // the player's; the opponent's on 11
inline constexpr std::size_t TargetLine = 12;
inline constexpr std::size_t IntentLine = 13;
inline constexpr std::size_t MatchLine = 14;
inline constexpr std::size_t TimeLeftLine = 15;

inline constexpr const char* NotStartable = "not a state a match can begin from";
inline constexpr const char* NotNetworkStart = "not the network start";
inline constexpr const char* NotNetworkFirstCall =
    "a match between two players begins with 'start' at 0 ms";

// The line of `replay`'s file that holds the item laid out at `line` in a
// match against the computer.
inline std::size_t LineIn(const Replay& replay, std::size_t line) {
  return replay.network && line >= NetworkLine ? line + 1 : line;
}

// Nothing when the replay begins where the game can begin a match; else the
// first line, in file order, that it cannot.
std::optional<StartFault> CheckStart(const Replay& replay);

// "line N: what".
std::string Describe(const StartFault& fault);

// Whether `text` is one a level's record can hold: "NO RECORD", a value the
// records file can hold as it is read back, or a record a win sets in the
// running game (its name as typed).
bool IsKeepableRecord(const std::string& text);

}  // namespace skorvane::replay

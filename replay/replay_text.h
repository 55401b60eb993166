#pragma once
// The replay file: plain text, one item a line, that a person can read.
//
//   skorvane-replay 2                   the version: 1 before the pauses held a countdown
//   seed 1234 drawn 56                  the random generator's place
//   record 0 "NO RECORD"                the six records, levels 0..5 in order
//   puck X Y VX VY
//   mallet 0 X Y SUBX SUBY VX VY SPEED  the player's, then mallet 1
//   target X Y
//   intent TX TY MOVING FAST READY ARRIVAL
//   match LEVEL PLAYSTATE LASTSCORER COUNTDOWN ELAPSED SECONDS SCORE SCORE
//   timeleft "3:00"
//   end win 7 3 "1:23"                  what the match came to
//   newrecord "7-3  1:23 Mika"          only when it set a record
//   events N
//   MS EVENT ...                        N lines, MS never decreasing
//   done
//
// Events: tick, countdown, clock, move SURFACE X Y RINKX RINKY PANELX PANELY
// (SURFACE rink, buffer or panel), press SURFACE BUTTON, start, level L,
// records, help, about, timeclick, togglepause, pause, answer, name "TEXT".
// Floats are written with nine significant digits, which read back to the
// very same float. Texts are quoted; a backslash escapes \ and ", and \n, \r,
// \t and \xHH stand for control characters.

#include <cstddef>
#include <string>
#include <string_view>

#include "replay/replay.h"

namespace skorvane::replay {

// Larger files are not replays this program wrote.
inline constexpr std::size_t MaxReplayBytes = std::size_t{256} * 1024 * 1024;

std::string WriteReplayText(const Replay& replay);

struct ReadResult {
  bool ok = false;
  Replay replay;
  std::string error;  // why it was refused, naming the line: "line 3: ..."; printable
};

// Reads a whole replay; a damaged, truncated, foreign, newer or empty text is
// refused with the reason.
ReadResult ReadReplayText(std::string_view text);

}  // namespace skorvane::replay

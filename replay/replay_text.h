#pragma once
// The replay file: plain text, one item a line, that a person can read.
//
//   skorvane-replay 3                   the version: 1 before the pauses held a countdown,
//                                       3 from matches between two players on
//   network "HOST" "GUEST"              only for a match between two players (version 3 on):
//                                       the host's and the guest's names
//   seed 1234 drawn 56                  the random generator's place
//   record 0 "NO RECORD"                the six records, levels 0..5 in order
//   puck X Y VX VY
//   mallet 0 X Y SUBX SUBY VX VY SPEED  the player's, then mallet 1
//   target X Y
//   intent TX TY MOVING FAST READY ARRIVAL
//   match LEVEL PLAYSTATE LASTSCORER COUNTDOWN ELAPSED SECONDS SCORE SCORE
//   timeleft "3:00"
//   end win 7 3 "1:23"                  what the match came to: win, defeat, timeup,
//                                       start or level; between two players win,
//                                       defeat, timeup or left (the host's score first)
//   newrecord "7-3  1:23 Mika"          only when it set a record (never between two players)
//   events N
//   MS EVENT ...                        N lines, MS never decreasing
//   done
//
// Events: tick, countdown, clock, move SURFACE X Y RINKX RINKY PANELX PANELY
// (SURFACE rink, buffer or panel), press SURFACE BUTTON, start, level L,
// records, help, about, timeclick, togglepause, pause, answer, name "TEXT",
// friendmove (move's values: the guest's pointer; only between two players,
// and in version 2, whose recorder kept one against the computer too).
// Between two players a timer's call stands at the virtual time it fired and
// every other input at its tick's (tick x 25 ms), after that time's calls.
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

// What kind of text a refused replay is, for words of a reader's own.
enum class ReadRefusal {
  None,        // read
  Empty,       // nothing in it
  TooLarge,    // larger than MaxReplayBytes
  NotAReplay,  // its first line is not a replay's
  Newer,       // a replay of a newer format than this game reads: newerVersion
  Damaged,     // a replay's first line, then something this game never writes
};

struct ReadResult {
  bool ok = false;
  Replay replay;
  std::string error;  // why it was refused, naming the line: "line 3: ..."; printable
  ReadRefusal refusal = ReadRefusal::None;
  int newerVersion = 0;  // the version a Newer replay says it is in
};

// The lines of a replay before its events, read from the file's first bytes
// (`start`, which may stop anywhere after them): what the match began from
// and what it came to, without its events.
struct HeaderResult {
  bool ok = false;
  Replay replay;                // its events left empty
  std::size_t eventCount = 0;   // as the "events" line says
  std::size_t headerBytes = 0;  // the bytes through the "events" line
  std::string error;  // as ReadResult's; a header cut off by the end of `start` is refused too
};
HeaderResult ReadReplayHeader(std::string_view start);

// Reads a whole replay; a damaged, truncated, foreign, newer or empty text is
// refused with the reason.
ReadResult ReadReplayText(std::string_view text);

}  // namespace skorvane::replay

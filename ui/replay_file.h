#pragma once
// A replay file from anywhere (Game > Open Replay…, a file named on the
// command line, one a second copy hands over): read only as a replay, never
// run or used otherwise, and checked in full before any window shows it. A
// file that cannot be watched is said in a sentence of the interface's
// language: what stands at the path (nothing, a folder, a FIFO or a device, a
// loop of links, a file too large), a file that is no replay, one of a newer
// format, a damaged one, and one the rules of this build play otherwise than
// it claims -- which is what a replay recorded by another build of the rules
// does, as the file carries no digest of its rules.
//
// A match between two players plays from one player's side. A file of the
// game's own last match has its side file beside it (replay_shelf.h); any
// other file is watched from the side of the player whose name is this
// machine's player's name (Play a Friend's, settings [FRIEND] NAME), else from
// the host's, and the choice is said.

#include <QString>
#include <optional>
#include <string>

#include "replay/replay.h"
#include "replay/replay_shelf.h"

namespace skorvane::ui {

// Why a replay file cannot be watched.
enum class ReplayFileProblem {
  None,
  Missing,     // nothing at the path (or a link to nothing)
  Folder,      // a folder
  NotAFile,    // a FIFO, a device, a socket
  LinkLoop,    // links that lead round in a loop
  NoAccess,    // not this user's to read
  TooLarge,    // larger than any replay
  Unreadable,  // another failure of the system's
  Empty,
  NotAReplay,
  Newer,        // of a newer format than this game reads
  Damaged,      // a replay's first line, then what this game never writes
  RulesRefuse,  // a call the rules do not take
  OtherRules,   // played through, it does not end as it claims
};

struct OpenedReplay {
  replay::Replay replay;
  ReplayFileProblem problem = ReplayFileProblem::None;
  QString words;  // the sentence that says the problem; empty when there is none
};

// Reads the file at `path` (bytes) without ever waiting on it (only a regular
// file is read, at most replay::MaxReplayBytes) and plays it headless.
OpenedReplay OpenReplayFile(const std::string& path);

// The side a match between two players is watched from, and why, in words.
struct SideChoice {
  replay::PlayedSide side = replay::PlayedSide::Host;
  QString words;
};
// `ownName`: this machine's player's name, when one is kept.
SideChoice ChooseSide(const replay::NetworkMatch& match, const std::optional<std::string>& ownName);

// A second copy's words when the running one will not watch the replay now.
QString HandOverBusyMessage();

}  // namespace skorvane::ui

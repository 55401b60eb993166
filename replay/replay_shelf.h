#pragma once
// Where the replays are kept: a folder "replays" beside the records file.
// The last match played is "last.replay"; a match that set a record is kept
// as "level<N>.replay" too, in place of the one its record beat. Both are
// written with the records' safe save, so a crash leaves the old file or the
// new one whole. A replay that cannot be kept is dropped with one line on
// standard error; it never troubles the match.
//
// Beside the last match, when it was one between two players, its side file
// ("last.replay.side": "host" or "guest" and a line end) says which side this
// machine played; the replay itself is the same on both machines. The side
// file is removed before the last match is replaced and written after it, so
// that one standing there always belongs to the last match.
//
// Each finished match is kept in the history too (replay_history.h), under a
// name of its own beside these; the history's limit leaves the last match's
// and the records' files alone.
//
// The replays are written only into the records' own folder's "replays": a
// real folder of this user's, never a link out of it (which could lead to the
// folder of another copy of the game, with other records). Where it is not,
// no replay is kept, and that is said once on standard error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "records/file_access.h"
#include "replay/replay.h"
#include "replay/replay_history.h"
#include "replay/replay_text.h"

namespace skorvane::replay {

inline constexpr const char* ReplaysFolderName = "replays";
inline constexpr const char* LastReplayName = "last.replay";
inline constexpr const char* LastSideName = "last.replay.side";

// Which side of a match between two players this machine played.
enum class PlayedSide : std::uint8_t { Host, Guest };

class ReplayShelf {
 public:
  // `recordsFolder` is the folder of the records file; empty keeps nothing.
  ReplayShelf(const std::string& recordsFolder, FileAccess& files);

  // Keeps the finished match as the last one, and as its level's when it set
  // a record; for a match between two players, the side this machine played
  // beside it. It goes into the history as well (while its limit is above 0),
  // named after the clock's time, and the oldest beyond the limit go.
  void Keep(const Replay& replay, std::optional<PlayedSide> side = std::nullopt);

  // The side this machine played in the last match, when it was one between
  // two players and its side file reads whole.
  std::optional<PlayedSide> LastSide() const;

  // At start-up: removes what saves of the replays cut short by a crash left
  // beside them -- temporary files, and the copies of old bytes an in-place
  // write keeps, once the replay they belong to reads whole (never while it
  // is damaged: the copy may be all that is left of it).
  void Tidy();

  // Every finished match, the newest History().Keep() of them.
  ReplayHistory& History() { return history_; }
  // For tests: the local time a match is kept at; HistoryStampNow when empty.
  void SetClock(std::function<HistoryStamp()> clock) { clock_ = std::move(clock); }

  std::string Folder() const;
  std::string LastPath() const;
  std::string LastSidePath() const;
  std::string RecordPath(int level) const;

  // Reads a kept replay; refused with the reason when it is missing or not
  // a replay this game can play.
  ReadResult Load(const std::string& path) const;

 private:
  void Write(const std::string& path, const std::string& text, const char* what);
  // Whether the replays' folder is one to write into; says once why not.
  bool FolderIsOwn();

  std::string folder_;  // the replays' folder; empty: nowhere
  FileAccess& files_;
  ReplayHistory history_;
  std::function<HistoryStamp()> clock_;
  bool refusalSaid_ = false;
};

}  // namespace skorvane::replay

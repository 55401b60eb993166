#include "replay/verify.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/file_access.h"
#include "records/printable_text.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"

namespace skorvane::replay {

namespace {

// The texts of the file (its time texts, its record, a reader's words) are
// printed through Printable(): a name holding "\r\nPROVED: ..." is shown with
// its line break escaped and can never print a verdict of its own.
void PrintOutcome(std::FILE* out, const char* title, int level, const Outcome& o) {
  std::fprintf(out, "%s:\n", title);
  std::fprintf(out, "  level %d\n", level);
  std::fprintf(out, "  score %d - %d\n", o.playerScore, o.opponentScore);
  std::fprintf(out, "  time left %s\n", Printable(o.timeLeft).c_str());
  std::fprintf(out, "  ended by %s\n", EndWord(o.end));
  std::fprintf(out, "  record %s\n", o.record ? Printable(*o.record).c_str() : "none set");
}

}  // namespace

bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error) {
  // As the replay window loads one: only a regular file, opened without
  // blocking, so that a FIFO or a device named on the command line is refused
  // at once rather than waited on for ever, and never more than the limit.
  PosixFileAccess files;
  switch (files.ReadWhole(path, MaxReplayBytes, bytes)) {
    case ReadStatus::Read:
      return true;
    case ReadStatus::Missing:
      error = std::strerror(ENOENT);
      return false;
    case ReadStatus::TooLarge:
      error = "the file is too large to be a replay";
      return false;
    case ReadStatus::Failed:
      break;
  }
  // Only to say why: what is at the path now, looked at without opening it.
  struct stat info {};
  const bool found = ::stat(path.c_str(), &info) == 0;
  if (found && !S_ISREG(info.st_mode)) {
    error = "not a regular file";
  } else if (!found || ::access(path.c_str(), R_OK) != 0) {
    error = std::strerror(errno);
  } else {
    error = "it could not be read";
  }
  return false;
}

int VerifyReplay(const std::string& path, std::FILE* out, std::FILE* err, TickHashLog* hashes) {
  std::string bytes, error;
  if (!ReadReplayFile(path, bytes, error)) {
    std::fprintf(err, "skorvane: cannot read the replay %s: %s\n", Printable(path).c_str(),
                 Printable(error).c_str());
    return UnreadableStatus;
  }
  const ReadResult read = ReadReplayText(bytes);
  if (!read.ok) {
    std::fprintf(err, "skorvane: %s is not a replay this game can play: %s\n",
                 Printable(path).c_str(), Printable(read.error).c_str());
    return UnreadableStatus;
  }
  const Replay& replay = read.replay;
  if (replay.network) {
    // The names are the file's: printable ASCII by the reader's rule, and
    // printed escaped all the same.
    std::fprintf(out, "a match between two players:\n");
    std::fprintf(out, "  host %s (the first score)\n", Printable(replay.network->hostName).c_str());
    std::fprintf(out, "  guest %s (the second score)\n",
                 Printable(replay.network->guestName).c_str());
  }
  const PlaybackResult played = PlayHeadless(replay, hashes);
  const int level = replay.start.match.Level;
  PrintOutcome(out, "played", level, played.outcome);
  if (played.status == PlaybackResult::Status::Broken) {
    std::fprintf(out, "NOT PROVED: the replay does not fit the rules at %s\n",
                 Printable(played.problem).c_str());
    return NotVerifiedStatus;
  }
  if (played.outcome != replay.claim) {
    PrintOutcome(out, "claimed", level, replay.claim);
    std::fprintf(out, "NOT PROVED: the match does not end as the file claims\n");
    return NotVerifiedStatus;
  }
  std::fprintf(out, "PROVED: played through the rules, the match ends as the file claims\n");
  return VerifiedStatus;
}

void FileHashLog::MatchBegins() {
  tick_ = 0;
  std::fprintf(file_, "match\n");
}

void FileHashLog::Tick(std::uint64_t hash) {
  // Counted up before printing, so a match's first tick is 1. The digest is padded to sixteen
  // digits, which keeps the lines easy to compare.
  std::fprintf(file_, "%lld %016llx\n", ++tick_, static_cast<unsigned long long>(hash));
}

void FileHashLog::MatchEnds() {
  std::fprintf(file_, "end\n");
  // Pushes the finished match out of the stream's buffer, while the file stays open for the next
  // one.
  std::fflush(file_);
}

}  // namespace skorvane::replay

/*
 * Proves a replay file by playing it. VerifyReplay reads the bytes, parses them, plays the match
 * headless and compares the outcome with the file's claim. Trouble with reading or parsing goes to
 * `err`, while the outcome and the verdict go to `out`, and the returned status tells the cases
 * apart. FileHashLog can write a digest for each tick on the way.
 */
#include "replay/verify.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "replay/replay_player.h"
#include "replay/replay_text.h"

namespace skorvane::replay {

namespace {

void PrintOutcome(std::FILE* out, const char* title, std::int16_t level, const Outcome& o) {
  std::fprintf(out, "%s:\n", title);
  std::fprintf(out, "  level %d\n", level);
  std::fprintf(out, "  score %d - %d\n", o.playerScore, o.opponentScore);
  std::fprintf(out, "  time left %s\n", o.timeLeft.c_str());
  std::fprintf(out, "  ended by %s\n", EndWord(o.end));
  std::fprintf(out, "  record %s\n", o.record ? o.record->c_str() : "none set");
}

}  // namespace

bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char chunk[65536];
  // The last, partial chunk makes read fail but still leaves a count, so gcount keeps it: 70000
  // bytes come as 65536 and then 4464. The next round gets nothing and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested per chunk, so an oversized file is given up at most one chunk past the limit.
    if (bytes.size() > MaxReplayBytes) {
      error = "the file is too large to be a replay";
      return false;
    }
  }
  // Reaching the end also sets the fail state, so only bad() tells a read error from a normal end.
  if (in.bad()) {
    error = "it could not be read";
    return false;
  }
  return true;
}

int VerifyReplay(const std::string& path, std::FILE* out, std::FILE* err, TickHashLog* hashes) {
  std::string bytes, error;
  if (!ReadReplayFile(path, bytes, error)) {
    std::fprintf(err, "skorvane: cannot read the replay %s: %s\n", path.c_str(), error.c_str());
    return UnreadableStatus;
  }
  const ReadResult read = ReadReplayText(bytes);
  if (!read.ok) {
    std::fprintf(err, "skorvane: %s is not a replay this game can play: %s\n", path.c_str(),
                 read.error.c_str());
    return UnreadableStatus;
  }
  const Replay& replay = read.replay;
  QuietLabels labels;
  NoDrawing drawing;
  SilentSounds sounds;
  const PlaybackResult played = PlayBack(
      replay, PlaybackOutside{
                  .labels = labels.Refs(), .drawing = drawing, .sounds = sounds, .hashes = hashes});
  const std::int16_t level = replay.start.match.Level;
  // Printed before the status is looked at, so a broken replay also shows how far the match came.
  PrintOutcome(out, "played", level, played.outcome);
  if (played.status == PlaybackResult::Status::Broken) {
    std::fprintf(out, "NOT PROVED: the replay does not fit the rules at %s\n",
                 played.problem.c_str());
    return NotVerifiedStatus;
  }
  // A replay that played through can still fail here, when its claim differs from what the rules
  // gave.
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

#pragma once
// `skorvane --verify-replay FILE`: plays a replay headless, as fast as it
// goes, and says what the match came to and whether that is what the file
// claims.

#include <cstdio>
#include <string>

#include "replay/state_hash.h"

namespace skorvane::replay {

inline constexpr int VerifiedStatus = 0;     // it ends as it claims
inline constexpr int NotVerifiedStatus = 1;  // it does not, or its calls do not fit the rules
inline constexpr int UnreadableStatus = 2;   // the file cannot be read as a replay

// Prints, for a match between two players, that it is one and both players'
// names; then the level, the final score, the time left, how the match ended and
// the record it set on `out`, then whether it is what the file claims; a
// refusal goes to `err`. Returns one of the statuses above.
int VerifyReplay(const std::string& path, std::FILE* out, std::FILE* err,
                 TickHashLog* hashes = nullptr);

// The file's bytes, at most MaxReplayBytes; false with the reason when it
// cannot be read.
bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error);

// Writes the digests to a file, a line "match" before each match and one
// line per tick: its number in the match and the digest in hex.
class FileHashLog final : public TickHashLog {
 public:
  explicit FileHashLog(std::FILE* file) : file_(file) {}
  void MatchBegins() override;
  void Tick(std::uint64_t hash) override;
  void MatchEnds() override;

 private:
  std::FILE* file_;
  long long tick_ = 0;
};

}  // namespace skorvane::replay

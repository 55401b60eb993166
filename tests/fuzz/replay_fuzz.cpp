// Fuzzing the replay reader and the playback. Any bytes are a replay file:
// - the reader refuses it with a reason, printable as it is (the file's words
//   it quotes escaped), or reads it;
// - what it read writes out to a text that reads back to the same text;
// - a replay it read plays through the rules to its end, or stops at a call
//   that does not fit them, without a fault, and without touching any file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/printable_text.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"

namespace {

using namespace skorvane;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const replay::ReadResult read = replay::ReadReplayText(input);
  if (!read.ok) {
    Check(!read.error.empty(), "refused without a reason");
    Check(skorvane::Printable(read.error) == read.error, "a reason a terminal would act on");
    return 0;
  }
  const std::string text = replay::WriteReplayText(read.replay);
  const replay::ReadResult again = replay::ReadReplayText(text);
  Check(again.ok, "a written replay is refused");
  Check(replay::WriteReplayText(again.replay) == text, "a written replay does not read back");

  // Drawing the generator far ahead only takes time.
  if (read.replay.start.random.drawn > 100000) return 0;
  const replay::PlaybackResult played = replay::PlayHeadless(read.replay);
  Check(played.status != replay::PlaybackResult::Status::Stopped, "stopped with no view");
  Check(played.status != replay::PlaybackResult::Status::Broken || !played.problem.empty(),
        "broken without a reason");
  return 0;
}

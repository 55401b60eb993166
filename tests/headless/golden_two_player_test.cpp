// The golden match between two players: one whole match headless, both
// players' pointers scripted from what each one's screen shows, with a hold
// of a countdown and a pause in play, and a hash over every step's state
// pinned. A change to the rules of the two-player match, or to anything they
// run on, that moves a single bit of a single tick shows here; when a change
// is meant, the failure prints the new row.

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/fnv1a64.h"
#include "tests/support/two_player_rig.h"

namespace skorvane::testing {
namespace {

struct GoldenTwoPlayer {
  std::uint64_t hash;
  int end;  // MatchEnd's value; -1 when it did not end
  int hostScore;
  int guestScore;
  std::int64_t steps;
};

// What the pauses met, checked beside the row.
struct PausesMet {
  bool countdownHeld = false;  // after the step-300 press
  bool pausedInPlay = false;   // after the step-950 press
};

std::string RowText(const GoldenTwoPlayer& g) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer,
                "GoldenTwoPlayer{0x%016" PRIX64 "ull, %d, %d, %d, %" PRId64 "}", g.hash, g.end,
                g.hostScore, g.guestScore, g.steps);
  return buffer;
}

constexpr std::int64_t StepLimit = std::int64_t{20} * 60 * 40;  // 20 minutes of virtual time

GoldenTwoPlayer PlayGolden(PausesMet* met = nullptr) {
  TwoPlayerRig rig;
  // P at steps 300 and 340 (in the first goal's countdown, held) and at 950
  // and 1050 (in play).
  rig.pauseKeySteps = {300, 340, 950, 1050};
  Fnv1a64 hash;
  std::int64_t steps = 0;
  while (steps < StepLimit) {
    rig.Step(rig.ScriptedInputs(steps));
    ++steps;
    // The state the replays digest, the friend's target, and the flow's
    // switches and hidden flags.
    hash.U64(rig.Digest());
    const ControllerSnapshot c = rig.match.TakeSnapshot();
    hash.Flag(rig.kit.simulationTimer.IsEnabled());
    hash.Flag(rig.kit.countdownTimer.IsEnabled());
    hash.Flag(rig.kit.clockTimer.IsEnabled());
    hash.Flag(c.countdownHeld);
    hash.U64(c.randomDrawn);
    if (met != nullptr && steps == 301) met->countdownHeld = c.countdownHeld;
    if (met != nullptr && steps == 951) {
      met->pausedInPlay = rig.match.State().PlayState == PlayStatus::Paused && !c.countdownHeld;
    }
    if (rig.ended && rig.match.State().PlayState == PlayStatus::Idle) break;
  }
  const int end = rig.ended ? static_cast<int>(rig.ended->how) : -1;
  const int host = rig.ended ? rig.ended->playerScore : -1;
  const int guest = rig.ended ? rig.ended->opponentScore : -1;
  hash.Byte(static_cast<std::uint8_t>(end + 1));
  hash.U64(static_cast<std::uint64_t>(steps));
  return GoldenTwoPlayer{hash.Value(), end, host, guest, steps};
}

TEST(GoldenTwoPlayer, TheScriptedMatchPlaysBitForBitAsPinned) {
  const GoldenTwoPlayer expected{0x56C1EBBDA8C3847Aull, 0, 7, 2, 2152};
  PausesMet met;
  const GoldenTwoPlayer played = PlayGolden(&met);
  EXPECT_EQ(RowText(played), RowText(expected)) << "new row: " << RowText(played);
  EXPECT_TRUE(met.countdownHeld) << "the press at step 300 holds a countdown";
  EXPECT_TRUE(met.pausedInPlay) << "the press at step 950 pauses play";
}

TEST(GoldenTwoPlayer, PlaysTheSameTwice) {
  EXPECT_EQ(RowText(PlayGolden()), RowText(PlayGolden()));
}

}  // namespace
}  // namespace skorvane::testing

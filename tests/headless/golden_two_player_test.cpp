// The golden match between two players: one whole match headless, both
// players' pointers scripted from what each one's screen shows, with a hold
// of a countdown and a pause in play, and a hash over every step's state
// pinned. A change to the rules of the two-player match, or to anything they
// run on, that moves a single bit of a single tick shows here. The expected
// line is kept in tests/headless/golden_matches.txt, which the rules' digest
// is made from; when a change is meant, the failure prints the new line for it.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "skorvane_golden_matches.h"
#include "tests/support/fnv1a64.h"
#include "tests/support/golden_lines.h"
#include "tests/support/two_player_rig.h"

namespace skorvane::testing {
namespace {

// What the pauses met, checked beside the row.
struct PausesMet {
  bool countdownHeld = false;  // after the step-300 press
  bool pausedInPlay = false;   // after the step-950 press
};

constexpr std::int64_t StepLimit = std::int64_t{20} * 60 * 40;  // 20 minutes of virtual time

GoldenTwoPlayerLine PlayGolden(PausesMet* met = nullptr) {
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
  // The end's byte: 0 when it did not end, else MatchEnd's value + 1.
  const int end = rig.ended ? static_cast<int>(rig.ended->how) : -1;
  const int host = rig.ended ? rig.ended->playerScore : -1;
  const int guest = rig.ended ? rig.ended->opponentScore : -1;
  hash.Byte(static_cast<std::uint8_t>(end + 1));
  hash.U64(static_cast<std::uint64_t>(steps));
  const std::string_view endWord = rig.ended ? EndWord(rig.ended->how) : "Unended";
  return GoldenTwoPlayerLine{hash.Value(), endWord, host, guest, steps};
}

TEST(GoldenTwoPlayer, TheScriptedMatchPlaysBitForBitAsPinned) {
  PausesMet met;
  const GoldenTwoPlayerLine played = PlayGolden(&met);
  EXPECT_EQ(LineText(played), LineText(GoldenTwoPlayerMatch))
      << "if the change is meant, the two players' line in " << GoldenMatchesFile << " becomes\n  "
      << LineText(played) << "\n(and the rules' digest changes with it)";
  EXPECT_TRUE(met.countdownHeld) << "the press at step 300 holds a countdown";
  EXPECT_TRUE(met.pausedInPlay) << "the press at step 950 pauses play";
}

TEST(GoldenTwoPlayer, PlaysTheSameTwice) {
  EXPECT_EQ(LineText(PlayGolden()), LineText(PlayGolden()));
}

}  // namespace
}  // namespace skorvane::testing

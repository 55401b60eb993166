// The headless kit's ports: a port given takes the kit's own place and only
// its own; a flag timer tells each switch once.

#include <gtest/gtest.h>

#include <vector>

#include "match/headless/flag_timer.h"
#include "match/headless/headless_kit.h"
#include "sim/clock_random.h"
#include "tests/support/fakes.h"

namespace skorvane::testing {
namespace {

using headless::FlagTimer;
using headless::HeadlessKit;

// Addresses are compared, so a port passes only when it is the very object given or the kit's own
// member, not one that merely looks alike. Five ports are given here: random, records, the
// countdown timer, the shell and the sounds; the others must come from the kit.
TEST(HeadlessKit, AGivenPortTakesItsOwnPlaceAndTheKitFillsTheRest) {
  HeadlessKit kit;
  ClockRandom random{1};
  ShellLog log;
  FakeRecordBook records{log};
  FlagTimer countdown;
  HeadlessShell shell;
  SilentSounds sounds;
  const MatchPorts ports = kit.Ports({.random = random,
                                      .records = records,
                                      .countdownTimer = &countdown,
                                      .shell = &shell,
                                      .sounds = &sounds});
  EXPECT_EQ(&ports.simulationTimer, &kit.simulationTimer);
  EXPECT_EQ(&ports.countdownTimer, &countdown);
  EXPECT_EQ(&ports.clockTimer, &kit.clockTimer);
  EXPECT_EQ(&ports.labels[MatchLabel::IdlePrompt], &kit.labels[MatchLabel::IdlePrompt]);
  EXPECT_EQ(&ports.labels[MatchLabel::LevelName], &kit.labels[MatchLabel::LevelName]);
  EXPECT_EQ(&ports.shell, &shell);
  EXPECT_EQ(&ports.messages, &kit.boxes);
  EXPECT_EQ(&ports.drawing, &kit.drawing);
  EXPECT_EQ(&ports.sounds, &sounds);
  EXPECT_EQ(&ports.random, &random);
  EXPECT_EQ(&ports.records, &records);
  EXPECT_EQ(ports.watcher, nullptr);
}

TEST(HeadlessKit, AFlagTimerTellsEachSwitchOnceAndNoRepeat) {
  FlagTimer timer;
  std::vector<bool> heard;
  timer.onSwitch = [&](bool on) { heard.push_back(on); };
  // The timer starts off, so the first true is heard; the second true and the second false change
  // nothing, and five calls leave three entries.
  for (const bool on : {true, true, false, false, true}) timer.SetEnabled(on);
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(timer.IsEnabled());
}

}  // namespace
}  // namespace skorvane::testing

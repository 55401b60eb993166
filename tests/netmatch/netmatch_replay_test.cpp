// The replay the network session writes proves: whole matches between two
// scripted players, over a clean link, a lossy one and with an input delay,
// played back through the rules' two-player mode and held to their virtual
// timeline exactly, end as they claim.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "tools/netmatch/netmatch.h"

namespace skorvane::netmatch {
namespace {

// Both players along smooth paths, a move every 50 ms each, for `seconds`;
// with `pauses`, each pauses once and the other resumes.
std::string Script(int seconds, double guestPace, bool pauses, int hostAnswer, int guestAnswer) {
  std::string s = "host autoanswer " + std::to_string(hostAnswer) + "\nguest autoanswer " +
                  std::to_string(guestAnswer) + "\n";
  char line[128];
  for (int i = 0; i < seconds * 20; ++i) {
    const int ms = i * 50;
    std::snprintf(line, sizeof line, "host at %d\nhost move rink %.2f %.2f\n", ms,
                  120 + 100 * std::sin(i * 0.13), 340 + 25 * std::sin(i * 0.07));
    s += line;
    std::snprintf(line, sizeof line, "guest at %d\nguest move rink %.2f %.2f\n", ms + 25,
                  120 + 100 * std::sin(i * guestPace + 1), 330 + 30 * std::sin(i * 0.05 + 2));
    s += line;
    if (!pauses) continue;
    if (ms == 20'000) s += "host press 2\n";
    if (ms == 21'000) s += "guest press 1\n";
    if (ms == 30'000) s += "guest press 2\n";
    if (ms == 30'500) s += "host press 1\n";
  }
  return s;
}

TEST(NetmatchReplay, TheSessionsReplayProvesOverEveryLink) {
  Options lossy;
  lossy.network = {.delayMs = 60, .jitterMs = 20, .lossPercent = 5, .seed = 3};
  Options delayed;
  delayed.network.delayMs = 30;
  delayed.inputDelay = 2;
  struct Case {
    const char* what;
    std::string script;
    Options options;
    MatchEnd end;
  };
  const std::string pausedAndLeft = Script(45, 0.11, true, 1000, 1500);
  const std::string toTheEnd = Script(200, 0.31, false, 700, 300);
  const Case cases[] = {
      {"left, clean", pausedAndLeft, Options{}, MatchEnd::Left},
      {"left, lossy", pausedAndLeft, lossy, MatchEnd::Left},
      {"left, input delay", pausedAndLeft, delayed, MatchEnd::Left},
      {"to the end, lossy", toTheEnd, lossy, MatchEnd::Defeat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.script);
    std::ostringstream out, err;
    const RunResult run = Play(in, c.options, out, err);
    ASSERT_EQ(run.status, AgreedStatus) << err.str();
    const replay::ReadResult read = replay::ReadReplayText(run.replayText);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_TRUE(read.replay.network.has_value());
    EXPECT_EQ(read.replay.claim.end, c.end);
    const replay::PlaybackResult played = replay::PlayHeadless(read.replay);
    EXPECT_EQ(played.status, replay::PlaybackResult::Status::Played) << played.problem;
    EXPECT_EQ(played.outcome, read.replay.claim);
    EXPECT_GT(run.hostBoxes, 0);
  }
}

}  // namespace
}  // namespace skorvane::netmatch

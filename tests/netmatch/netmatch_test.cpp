// A network match's confirmed history depends on the players' inputs alone:
// the same script played over any network gives the same digest at every
// tick and the same replay, byte for byte, as played with no delay at all.

#include "tools/netmatch/netmatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "replay/replay_text.h"
#include "replay/verify.h"

namespace skorvane::netmatch {
namespace {

// Both players chase along smooth paths, a move every 50 ms each, for
// `seconds`, after the script's first lines `head`; `at` adds a line at a
// time of the host's moves.
std::string ChaseScript(int seconds, std::string head,
                        const std::vector<std::pair<int, const char*>>& at = {}) {
  std::string s = std::move(head);
  char line[128];
  for (int i = 0; i < seconds * 20; ++i) {
    const int ms = i * 50;
    std::snprintf(line, sizeof line, "host at %d\nhost move rink %.2f %.2f\n", ms,
                  120 + 100 * std::sin(i * 0.13), 340 + 25 * std::sin(i * 0.07));
    s += line;
    std::snprintf(line, sizeof line, "guest at %d\nguest move rink %.2f %.2f\n", ms + 25,
                  120 + 100 * std::sin(i * 0.11 + 1), 330 + 30 * std::sin(i * 0.05 + 2));
    s += line;
    for (const auto& [when, text] : at) {
      if (when == ms) s += text;
    }
  }
  return s;
}

// 45 s of chasing; each player pauses once and the other resumes; each
// answers every box after a while of its own.
std::string BusyScript() {
  return ChaseScript(45, "host autoanswer 1000\nguest autoanswer 1500\n",
                     {{25'000, "host press 2\n"},
                      {26'000, "guest press 1\n"},
                      {30'000, "guest press 2\n"},
                      {30'500, "host press 1\n"}});
}

struct Played {
  RunResult result;
  std::string lines;  // the tick lines, without the summary
  std::string summary;
  std::string err;
};

Played PlayScript(const std::string& script, const Options& options) {
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  Played p;
  p.result = Play(in, options, out, err);
  const std::string all = out.str();
  const std::size_t last = all.rfind("summary ");
  p.lines = all.substr(0, last);
  p.summary = last == std::string::npos ? "" : all.substr(last);
  p.err = err.str();
  return p;
}

const Played& Reference() {
  static const Played played = PlayScript(BusyScript(), Options{});
  return played;
}

// Whether the replay file at `path` proves with --verify-replay's check; the
// file is removed.
bool ProvesAndGoes(const std::string& path) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const bool proves = out != nullptr && err != nullptr &&
                      replay::VerifyReplay(path, out, err) == replay::VerifiedStatus;
  if (out != nullptr) std::fclose(out);
  if (err != nullptr) std::fclose(err);
  std::remove(path.c_str());
  return proves;
}

struct Condition {
  const char* name;
  std::int64_t delayMs, jitterMs;
  double loss, duplicate, reorder;
};

class NetworkConditionsTest : public ::testing::TestWithParam<Condition> {};

TEST_P(NetworkConditionsTest, GiveTheSameMatchAsNoDelay) {
  const Condition& c = GetParam();
  Options options;
  options.network = {.delayMs = c.delayMs,
                     .jitterMs = c.jitterMs,
                     .lossPercent = c.loss,
                     .duplicatePercent = c.duplicate,
                     .reorderPercent = c.reorder,
                     .seed = 7};
  const Played& ref = Reference();
  ASSERT_EQ(ref.result.status, AgreedStatus) << ref.err;
  const Played p = PlayScript(BusyScript(), options);
  ASSERT_EQ(p.result.status, AgreedStatus) << p.err;
  EXPECT_NE(p.summary.find("equal=yes"), std::string::npos) << p.summary;
  EXPECT_EQ(p.err.find("came after"), std::string::npos) << p.err;
  EXPECT_EQ(p.result.ticks, ref.result.ticks);
  EXPECT_TRUE(p.lines == ref.lines) << "the digests differ from the match with no delay";
  EXPECT_TRUE(p.result.replayText == ref.result.replayText) << "the replay differs";
  // A box opens on confirmed ticks only, so each side opens each box once.
  EXPECT_EQ(p.result.hostBoxes, ref.result.hostBoxes);
  EXPECT_EQ(p.result.guestBoxes, ref.result.hostBoxes);
}

// Round trips of 0, 50, 100, 200 and 400 ms; losses of 0, 5 and 20 %;
// jitter, duplicates and packets overtaken.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkConditionsTest,
    ::testing::Values(Condition{"rtt0_loss20", 0, 0, 20, 0, 0}, Condition{"rtt50", 25, 0, 0, 0, 0},
                      Condition{"rtt100_loss5", 50, 10, 5, 0, 0},
                      Condition{"rtt200_loss5_jitter", 100, 30, 5, 0, 0},
                      Condition{"rtt200_loss20", 100, 0, 20, 0, 0},
                      Condition{"rtt400_loss5", 200, 10, 5, 0, 0},
                      Condition{"rtt100_duplicates_reordered", 50, 20, 0, 10, 10},
                      Condition{"rtt400_everything", 200, 40, 20, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The match itself: goals with their boxes in lockstep, both players' inputs
// and pauses, played again on late inputs.
TEST(NetmatchTest, TheBusyMatchHasGoalsBoxesAndRollbacks) {
  const Played& ref = Reference();
  ASSERT_EQ(ref.result.status, AgreedStatus) << ref.err;
  const replay::ReadResult read = replay::ReadReplayText(ref.result.replayText);
  ASSERT_TRUE(read.ok) << read.error;
  int answers = 0, friendMoves = 0, presses = 0;
  for (const replay::Event& e : read.replay.events) {
    answers += replay::Is<BoxAnswered>(e);
    friendMoves += replay::Is<FriendPointerMove>(e);
    presses += replay::Is<ButtonPress>(e);
  }
  EXPECT_GT(answers, 0);
  EXPECT_EQ(ref.result.hostBoxes, answers);
  EXPECT_GT(friendMoves, 100);
  EXPECT_EQ(presses, 4);
  EXPECT_EQ(read.replay.events.front().ms, 0);
  EXPECT_TRUE(replay::Is<StartCommand>(read.replay.events.front()));

  Options options;
  options.network.delayMs = 50;
  options.network.lossPercent = 5;
  const Played late = PlayScript(BusyScript(), options);
  EXPECT_GT(late.result.rollbacks, 0);
  EXPECT_GT(late.result.deepest, 1);
}

TEST(NetmatchTest, TheMatchEndsAtTheTickAfterTheLastLine) {
  const Played p = PlayScript("host move rink 100 300\nguest wait 1000\n", Options{});
  ASSERT_EQ(p.result.status, AgreedStatus) << p.err;
  // 1000 ms is tick 40, where a line's input would go with no input delay
  // (the default): the match ends after it, ticks 0 to 40 confirmed.
  EXPECT_EQ(p.result.ticks, 41);
  EXPECT_NE(p.summary.find("summary ticks=41 equal=yes"), std::string::npos) << p.summary;
  const replay::ReadResult read = replay::ReadReplayText(p.result.replayText);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.replay.claim.end, MatchEnd::Left);
}

TEST(NetmatchTest, AnInputDelayMovesEachInputByItsTicks) {
  for (const int delay : {0, 2, 4}) {
    Options options;
    options.inputDelay = delay;
    const Played p = PlayScript("host move rink 100 300\nhost wait 500\n", options);
    ASSERT_EQ(p.result.status, AgreedStatus) << p.err;
    const replay::ReadResult read = replay::ReadReplayText(p.result.replayText);
    ASSERT_TRUE(read.ok) << read.error;
    std::int64_t movedAt = -1;
    for (const replay::Event& e : read.replay.events) {
      if (replay::Is<PointerMove>(e)) movedAt = e.ms;
    }
    EXPECT_EQ(movedAt, delay * 25) << "delay " << delay;
  }
}

TEST(NetmatchTest, BadScriptsAreRefusedBeforeAnythingPlays) {
  const std::pair<const char*, const char*> cases[] = {
      {"no_side", "move rink 1 2\n"},
      {"a_side_alone", "host\n"},
      {"another_side", "friend move rink 1 2\n"},
      {"draws", "host draws 0.5\n"},
      {"records", "guest record 0 \"7-0  2:00\"\n"},
      {"bad_line", "host wait -5\n"},
      {"unknown_word", "guest jump 3\n"},
  };
  for (const auto& [name, script] : cases) {
    const Played p = PlayScript(script, Options{});
    EXPECT_EQ(p.result.status, BadScriptStatus) << name;
    EXPECT_EQ(p.lines, "") << name;
    EXPECT_NE(p.err.find("line 1"), std::string::npos) << name << ": " << p.err;
  }
}

TEST(NetmatchTest, BadOptionsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--delay"},          {"--delay", "-1"},      {"--loss", "101"},
      {"--jitter", "x"},    {"--input-delay", "5"}, {"--input-delay", "1.5"},
      {"--reorder", "nan"}, {"--what", "1"},
  };
  for (const auto& args : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, options, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  Options options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--delay", "50", "--loss", "5", "--input-delay", "2", "--udp",
                            "--replay-out", "x.replay", "--seed", "9"},
                           options, error))
      << error;
  EXPECT_EQ(options.network.delayMs, 50);
  EXPECT_EQ(options.inputDelay, 2);
  EXPECT_TRUE(options.udp);
  EXPECT_EQ(options.network.seed, 9u);
}

// The same two sides over real ENet sockets on localhost.
TEST(NetmatchTest, OverRealSocketsBothSidesAgree) {
  Options options;
  options.udp = true;
  std::string script = "host autoanswer 500\nguest autoanswer 500\n";
  for (int i = 0; i < 40; ++i) {
    script += "host at " + std::to_string(i * 50) + "\nhost move rink " +
              std::to_string(60 + i * 3) + " 330\n";
    script += "guest at " + std::to_string(i * 50) + "\nguest move rink " +
              std::to_string(180 - i * 3) + " 320\n";
  }
  const Played p = PlayScript(script, options);
  ASSERT_EQ(p.result.status, AgreedStatus) << p.err;
  EXPECT_EQ(p.result.ticks, 79);
  EXPECT_NE(p.summary.find("equal=yes"), std::string::npos) << p.summary;
}

// The match's replay, written by --replay-out after a lossy run, proves: it
// plays through the rules in two-player mode from the network start, its
// timeline exact, to the end it claims.
TEST(NetmatchTest, TheReplayWrittenProves) {
  const std::string path = ::testing::TempDir() + "netmatch_proves.replay";
  Options options;
  options.network = {.delayMs = 60, .jitterMs = 10, .lossPercent = 5, .seed = 11};
  options.replayOut = path;
  const Played p = PlayScript(BusyScript(), options);
  ASSERT_EQ(p.result.status, AgreedStatus) << p.err;
  EXPECT_TRUE(ProvesAndGoes(path));
}

// The guest never answers the first goal's box: the script ends with it
// open, and the match ends there, the score as the box holds it, and proves.
TEST(NetmatchTest, AMatchLeftInsideABoxProves) {
  const std::string script = ChaseScript(12, "host autoanswer 500\n");
  const std::string path = ::testing::TempDir() + "netmatch_in_a_box.replay";
  Options options;
  options.network = {.delayMs = 40, .lossPercent = 5, .seed = 2};
  options.replayOut = path;
  const Played p = PlayScript(script, options);
  ASSERT_EQ(p.result.status, AgreedStatus) << p.err;
  ASSERT_EQ(p.result.hostBoxes, 1) << "the test needs a goal's box left open";
  const replay::ReadResult read = replay::ReadReplayText(p.result.replayText);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.replay.claim.end, MatchEnd::Left);
  EXPECT_EQ(read.replay.claim.playerScore + read.replay.claim.opponentScore, 0);
  EXPECT_TRUE(ProvesAndGoes(path));
}

// Networks drawn at random from a fixed seed, beyond the table: every one
// gives the match played with no delay.
TEST(NetmatchTest, RandomNetworksGiveTheSameMatch) {
  std::uint64_t state = 20270103;
  auto next = [&state] {  // SplitMix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  const Played& ref = Reference();
  ASSERT_EQ(ref.result.status, AgreedStatus) << ref.err;
  for (int run = 0; run < 10; ++run) {
    Options options;
    options.network = {.delayMs = static_cast<std::int64_t>(next() % 220),
                       .jitterMs = static_cast<std::int64_t>(next() % 40),
                       .lossPercent = static_cast<double>(next() % 25),
                       .duplicatePercent = static_cast<double>(next() % 10),
                       .reorderPercent = static_cast<double>(next() % 10),
                       .seed = next()};
    const Played p = PlayScript(BusyScript(), options);
    SCOPED_TRACE("delay " + std::to_string(options.network.delayMs) + " loss " +
                 std::to_string(options.network.lossPercent));
    ASSERT_EQ(p.result.status, AgreedStatus) << p.err;
    EXPECT_TRUE(p.lines == ref.lines);
    EXPECT_TRUE(p.result.replayText == ref.result.replayText);
  }
}

}  // namespace
}  // namespace skorvane::netmatch

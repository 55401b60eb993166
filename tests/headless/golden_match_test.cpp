// Golden matches: one seeded whole match at each level, played in virtual
// time, with a hash over the exact bits of every tick's state pinned. Any
// change to the rules, the opponents or the scripted player that moves a
// single bit of a single tick shows here. The expected lines are kept in
// tests/headless/golden_matches.txt, which the rules' digest is made from;
// when a change is meant, the failure prints the level's new line for it.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "skorvane_golden_matches.h"
#include "tests/support/fnv1a64.h"
#include "tests/support/golden_lines.h"
#include "tools/headless/headless_game.h"

namespace skorvane::headless {
namespace {

using testing::EndWord;
using testing::Fnv1a64;
using testing::GoldenLevelLine;
using testing::LineText;

TEST(GoldenHash, IsFnv1aOverTheBytesInTheOrderFed) {
  struct Vector {
    const char* text;
    std::uint64_t hash;
  };
  for (const Vector& v : {Vector{"", 0xCBF29CE484222325ull}, Vector{"a", 0xAF63DC4C8601EC8Cull},
                          Vector{"foobar", 0x85944171F73967E8ull}}) {
    SCOPED_TRACE(v.text);
    Fnv1a64 h;
    h.Bytes(v.text);
    EXPECT_EQ(h.Value(), v.hash);
  }
  // Values go in lowest byte first.
  Fnv1a64 word, bytes;
  word.U32(0x64636261u);
  bytes.Bytes("abcd");
  EXPECT_EQ(word.Value(), bytes.Value());
}

// Hashes the whole state after every tick: the puck, both mallets, the
// pointer target, the opponent's intent and the match's counters and scores.
class StateHash final : public TickObserver {
 public:
  // Runs before each tick, for a test that disturbs the match on purpose.
  std::function<void(HeadlessGame&)> beforeTick;

  void BeforeTick(HeadlessGame& game) override {
    if (beforeTick) beforeTick(game);
  }

  void AfterTick(HeadlessGame& game) override {
    const RinkModel& model = game.Model();
    hash_.Float(model.puck.X);
    hash_.Float(model.puck.Y);
    hash_.Float(model.puck.VX);
    hash_.Float(model.puck.VY);
    for (const Mallet& m : model.mallets) {
      hash_.Float(m.X);
      hash_.Float(m.Y);
      hash_.Float(m.SubX);
      hash_.Float(m.SubY);
      hash_.Float(m.VX);
      hash_.Float(m.VY);
      hash_.Float(m.Speed);
    }
    hash_.Float(model.target.X);
    hash_.Float(model.target.Y);
    const OpponentIntent& intent = game.Intent();
    hash_.I32(intent.TargetX);
    hash_.I32(intent.TargetY);
    hash_.Flag(intent.Moving);
    hash_.Flag(intent.Fast);
    hash_.Flag(intent.StrikeReady);
    hash_.Flag(intent.ReadyOnArrival);
    const MatchState& state = game.Match().State();
    hash_.I16(static_cast<std::int16_t>(state.PlayState));
    hash_.I16(state.Level);
    hash_.I16(static_cast<std::int16_t>(state.LastScorer));
    hash_.I16(state.CountdownStep);
    hash_.I16(state.ElapsedSeconds);
    hash_.I16(state.MatchSeconds);
    hash_.I16(state.PlayerScore);
    hash_.I16(state.OpponentScore);
    ++ticks_;
  }

  // The hash of every tick so far and then the outcome.
  std::uint64_t Final(const MatchOutcome& outcome) const {
    Fnv1a64 h = hash_;
    // The end's byte: 0 a win, 1 a defeat, 2 the time up, 3 stalled.
    h.Byte(outcome.stalled ? std::uint8_t{3} : static_cast<std::uint8_t>(outcome.end));
    // The outcome's numbers go in as 16 bits, as they always have: 0..7 goals,
    // 0..180 clock seconds.
    h.I16(static_cast<std::int16_t>(outcome.goalsFor));
    h.I16(static_cast<std::int16_t>(outcome.goalsAgainst));
    h.I16(static_cast<std::int16_t>(outcome.clockSeconds));
    h.I64(outcome.ticks);
    h.I64(outcome.virtualMs);
    return h.Value();
  }
  std::int64_t Ticks() const { return ticks_; }

 private:
  Fnv1a64 hash_;
  std::int64_t ticks_ = 0;
};

// Every golden match is the first match of a fresh game with these seeds and
// the default scripted player.
constexpr std::uint64_t GameSeed = 41;
constexpr std::uint64_t PlayerSeed = 42;

struct Played {
  GoldenLevelLine row;
  std::int64_t hashedTicks;
};

Played PlayGolden(int level, std::function<void(HeadlessGame&)> beforeTick = nullptr) {
  HeadlessGame game(GameSeed, PlayerStyle{}, PlayerSeed);
  game.SetLevel(level);
  StateHash hash;
  hash.beforeTick = std::move(beforeTick);
  const MatchOutcome outcome = game.PlayMatch(&hash);
  const std::string_view end = outcome.stalled ? "Stalled" : EndWord(outcome.end);
  return Played{GoldenLevelLine{level, hash.Final(outcome), end, outcome.goalsFor,
                                outcome.goalsAgainst, outcome.clockSeconds, outcome.ticks},
                hash.Ticks()};
}

class GoldenMatch : public ::testing::TestWithParam<GoldenLevelLine> {};

TEST_P(GoldenMatch, PlaysTickForTickAsPinned) {
  const GoldenLevelLine& expected = GetParam();
  const Played played = PlayGolden(expected.level);
  EXPECT_EQ(played.hashedTicks, played.row.ticks) << "every tick of the match is hashed";
  EXPECT_EQ(LineText(played.row), LineText(expected))
      << "level " << expected.level << " played " << played.row.ticks << " ticks to hash 0x"
      << std::hex << played.row.hash << std::dec << "; if the change is meant, its line in "
      << testing::GoldenMatchesFile << " becomes\n  " << LineText(played.row)
      << "\n(and the rules' digest changes with it)";
}

// One match per level, as golden_matches.txt pins it.
INSTANTIATE_TEST_SUITE_P(Levels, GoldenMatch, ::testing::ValuesIn(testing::GoldenLevelLines),
                         [](const ::testing::TestParamInfo<GoldenLevelLine>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST(GoldenHash, ChangesWithOneUlpOnThePuckAtOneTick) {
  const Played plain = PlayGolden(3);
  const Played nudged = PlayGolden(3, [](HeadlessGame& game) {
    if (game.TicksSoFar() == 400)
      game.Model().puck.X = std::nextafter(game.Model().puck.X, 1000.0f);
  });
  EXPECT_NE(plain.row.hash, nudged.row.hash);
}

}  // namespace
}  // namespace skorvane::headless

// How a match ends, as the match tells its watcher: once for each end, just
// before the box the player sees (none for a Start's cut), with the level, the
// scores and the time left that box and the labels show, and for a win the
// record it sets.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/match_watcher.h"
#include "match/messages.h"
#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

// Each end told, with the first box that opened after it and what the labels
// showed then.
struct Told {
  MatchEnded ended{};
  std::optional<std::string> box{};
  std::string scores{};    // the labels: "player-opponent"
  std::string timeLeft{};  // the label
};

class EndLog final : public MatchWatcher {
 public:
  std::vector<Told> told;
  void GoalHandedOver(Goal) override {}
  void Ended(const MatchEnded& ended) override { told.push_back(Told{.ended = ended}); }
};

struct EndCase {
  const char* name;
  void (*play)(MatchRig& rig);
  MatchEnded expected;
  const char* box;  // the box that shows it, or none
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

void PrintTo(const MatchEnded& e, std::ostream* os) {
  *os << "{how " << static_cast<int>(e.how) << ", level " << e.level << ", " << e.playerScore << "-"
      << e.opponentScore << ", time left \"" << e.timeLeft << "\", record "
      << (e.record ? "\"" + *e.record + "\"" : "none") << "}";
}

namespace {

// Level 3, served, 3 s played (2:57 left), then `mine` and `theirs` goals
// straight to the goal handler.
void PlayToScore(MatchRig& rig, int mine, int theirs) {
  rig.match.Apply(LevelCommand{3});
  rig.StartAndServe();
  rig.ParkPuck();
  rig.scheduler.Advance(3000);
  for (int goal = 0; goal < theirs; ++goal) rig.match.OnGoal(Goal::ForOpponent);
  for (int goal = 0; goal < mine; ++goal) rig.match.OnGoal(Goal::ForPlayer);
}

void ScoreByTick(MatchRig& rig, Goal side) {
  rig.AimAtGoal(side);
  rig.scheduler.Advance(SimulationIntervalMs);
}

const EndCase Cases[] = {
    {"WinSettingARecord",
     [](MatchRig& rig) {
       rig.records.better = true;
       PlayToScore(rig, 6, 2);
       ScoreByTick(rig, Goal::ForPlayer);
     },
     {.how = MatchEnd::Win,
      .level = 3,
      .playerScore = 7,
      .opponentScore = 2,
      .timeLeft = "2:57",
      .record = "7-2  2:57"},
     "You defeated Level 3!"},
    {"WinBelowTheRecord",
     [](MatchRig& rig) {
       rig.records.texts[3] = "7-0  2:59 Bo";
       rig.records.better = false;
       PlayToScore(rig, 6, 2);
       ScoreByTick(rig, Goal::ForPlayer);
     },
     {.how = MatchEnd::Win, .level = 3, .playerScore = 7, .opponentScore = 2, .timeLeft = "2:57"},
     "You defeated Level 3!"},
    {"Defeat",
     [](MatchRig& rig) {
       PlayToScore(rig, 1, 6);
       ScoreByTick(rig, Goal::ForOpponent);
     },
     {.how = MatchEnd::Defeat,
      .level = 3,
      .playerScore = 1,
      .opponentScore = 7,
      .timeLeft = "2:57"},
     "You were defeated by Level 3."},
    {"TimeUp",
     [](MatchRig& rig) {
       rig.StartAndServe();
       rig.ParkPuck();
       rig.scheduler.Advance((MatchLengthSeconds + 1) * ClockIntervalMs);
     },
     {.how = MatchEnd::TimeUp,
      .level = 0,
      .playerScore = 0,
      .opponentScore = 0,
      .timeLeft = "0:00"},
     "Time Up\r\n0 - 0"},
    {"CutByLevel",
     [](MatchRig& rig) {
       PlayToScore(rig, 2, 1);
       rig.match.Apply(LevelCommand{5});
     },
     {.how = MatchEnd::CutByLevel,
      .level = 3,
      .playerScore = 2,
      .opponentScore = 1,
      .timeLeft = "2:57"},
     "対戦相手のレベルを変えます。"},
    {"CutByStart",
     [](MatchRig& rig) {
       PlayToScore(rig, 2, 1);
       rig.scheduler.Advance(2000);  // into the countdown after the goals
       rig.match.Apply(StartCommand{});
     },
     {.how = MatchEnd::CutByStart,
      .level = 3,
      .playerScore = 2,
      .opponentScore = 1,
      .timeLeft = "2:57"},
     nullptr},
};

class MatchEndedTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(MatchEndedTest, IsToldOnceJustBeforeTheBoxThatShowsIt) {
  const EndCase& c = GetParam();
  EndLog log;
  MatchRig rig(&log);
  rig.boxes.onOpen = [&](std::string_view text) {
    if (log.told.empty() || log.told.back().box) return;
    Told& last = log.told.back();
    last.box = std::string(text);
    last.scores =
        rig.labels[MatchLabel::PlayerScore].text + "-" + rig.labels[MatchLabel::OpponentScore].text;
    last.timeLeft = rig.labels[MatchLabel::TimeLeft].text;
  };
  c.play(rig);
  // A level chosen while idle tells its end too: the waiting rink's.
  std::erase_if(log.told, [](const Told& t) {
    return t.ended.playerScore + t.ended.opponentScore == 0 && t.ended.how == MatchEnd::CutByLevel;
  });
  ASSERT_EQ(log.told.size(), 1u);
  const Told& told = log.told[0];
  EXPECT_EQ(told.ended, c.expected);
  if (c.box == nullptr) {
    // Start tells its cut before the new match; no box follows until it has begun.
    EXPECT_EQ(told.box, std::nullopt);
    EXPECT_EQ(rig.Phase(), "Countdown");
    return;
  }
  ASSERT_TRUE(told.box);
  EXPECT_EQ(*told.box, c.box);
  EXPECT_EQ(told.scores, std::to_string(c.expected.playerScore) + "-" +
                             std::to_string(c.expected.opponentScore));
  EXPECT_EQ(told.timeLeft, c.expected.timeLeft);
  EXPECT_EQ(rig.Phase(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(Ends, MatchEndedTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatchEnded, ALevelChosenWhileIdleTellsTheWaitingRinksEndBeforeItsQuestion) {
  EndLog log;
  MatchRig rig(&log);
  std::size_t toldAtBox = 0;
  rig.boxes.onOpen = [&](std::string_view) { toldAtBox = log.told.size(); };
  rig.match.Apply(LevelCommand{2});
  ASSERT_EQ(log.told.size(), 1u);
  EXPECT_EQ(toldAtBox, 1u);
  EXPECT_EQ(log.told[0].ended,
            (MatchEnded{.how = MatchEnd::CutByLevel, .level = 0, .timeLeft = "3:00"}));
  rig.match.Apply(LevelCommand{2});  // the level it has: no question, nothing told
  rig.match.Apply(StartCommand{});   // Start from idle cuts nothing
  EXPECT_EQ(log.told.size(), 1u);
}

}  // namespace
}  // namespace skorvane::testing

// The match between two players: it begins from one network start whatever
// came before, the friend's pointer moves mallet 1, the computer's opponent
// does not play, the level command does nothing, and a win sets no record;
// the rest of the flow is the match against the computer's.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "match/friend_input.h"
#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

class Ends final : public MatchWatcher {
 public:
  void GoalHandedOver(Goal) override {}
  void Ended(const MatchEnded& e) override { ended.push_back(e); }
  std::vector<MatchEnded> ended;
};

// The network start's rink: the reset's places, everything at rest, each
// mallet on its target.
RinkModel NetworkStartRink() {
  RinkModel model;
  model.mallets[OpponentMallet] = Mallet{120, 40, 120, 40, 0, 0, 0};
  model.mallets[PlayerMallet] = Mallet{120, 360, 120, 360, 0, 0, 0};
  model.puck = Puck{120, 200, 0, 0};
  model.target = PlayerTarget{120, 360};
  return model;
}

void ExpectNetworkStart(const MatchRig& rig) {
  EXPECT_TRUE(rig.match.TwoPlayer());
  EXPECT_EQ(rig.model, NetworkStartRink());
  EXPECT_EQ(rig.game.Intent(), OpponentIntent{});
  MatchState start;
  start.PlayState = PlayStatus::Idle;
  start.Level = 0;
  start.LastScorer = Goal::ForOpponent;
  start.CountdownStep = 0;
  start.ElapsedSeconds = 0;
  start.MatchSeconds = MatchLengthSeconds;
  EXPECT_EQ(rig.State(), start);
  EXPECT_EQ(rig.match.FriendTarget(), (PlayerTarget{120, 40}));
  EXPECT_EQ(rig.match.TakeSnapshot().randomDrawn, 0u);
  EXPECT_EQ(rig.match.TimeLeftText(), "3:00");
  EXPECT_EQ(rig.Phase(), "Idle");
  EXPECT_EQ(rig.labels[MatchLabel::LevelName].text, "Level 0");
}

// Scores `side` from play: the puck carried into that goal by the next tick,
// then the countdown up to the serve.
void ScoreAndServe(MatchRig& rig, Goal side) {
  rig.AimAtGoal(side);
  if (side == Goal::ForOpponent) {
    // The friend's mallet stands where the friend left it: well away.
    rig.match.Apply(FriendPointerMove{PointerMove{.x = 30, .y = 300}});
  }
  rig.scheduler.Advance(SimulationIntervalMs);
  rig.scheduler.Advance(5 * CountdownIntervalMs);
}

TEST(TwoPlayer, BeginsFromTheNetworkStartWhateverCameBefore) {
  struct History {
    const char* name;
    void (*play)(MatchRig&);
  };
  const History histories[] = {
      {"fresh", [](MatchRig&) {}},
      {"level 4, a served match with goals and draws",
       [](MatchRig& rig) {
         rig.match.Apply(LevelCommand{4});
         rig.StartAndServe();
         rig.scheduler.Advance(3000);
         rig.AimAtGoal(Goal::ForPlayer);
         rig.scheduler.Advance(2000);
         MovePointer(rig.match, Surface::VisibleRink, 33, 250);
       }},
      {"paused in a held countdown",
       [](MatchRig& rig) {
         rig.match.Apply(ButtonPress{});
         rig.scheduler.Advance(1500);
         rig.match.Apply(PauseKey{});
       }},
  };
  for (const History& h : histories) {
    SCOPED_TRACE(h.name);
    MatchRig rig;
    h.play(rig);
    rig.match.BeginTwoPlayer();
    ExpectNetworkStart(rig);
  }
}

TEST(TwoPlayer, ServesTowardTheHostAndNeverRunsTheOpponent) {
  MatchRig rig;
  rig.match.BeginTwoPlayer();
  rig.StartAndServe();
  ASSERT_EQ(rig.Phase(), "Play");
  EXPECT_GT(rig.model.puck.VY, 0) << "the first serve goes down, toward the host";
  // A minute of play with the friend's pointer still: mallet 1 stays on the
  // friend's target and the computer's random source is never drawn.
  for (int i = 0; i < 60 * 40; ++i) {
    rig.scheduler.Advance(SimulationIntervalMs);
    const Mallet& m = rig.model.mallets[OpponentMallet];
    ASSERT_EQ(m.X, 120);
    ASSERT_EQ(m.Y, 40);
  }
  EXPECT_EQ(rig.random.Drawn(), 0u);
  // The friend's pointer, on the friend's screen, moves it.
  rig.match.Apply(FriendPointerMove{PointerMove{.x = 60, .y = 300}});
  rig.scheduler.Advance(SimulationIntervalMs);
  EXPECT_EQ(rig.model.mallets[OpponentMallet].X, 180);
  EXPECT_EQ(rig.model.mallets[OpponentMallet].Y, 100);
}

TEST(TwoPlayer, TheLevelCommandDoesNothing) {
  for (const bool inPlay : {false, true}) {
    SCOPED_TRACE(inPlay ? "in play" : "idle");
    Ends ends;
    MatchRig rig(&ends);
    rig.match.BeginTwoPlayer();
    if (inPlay) rig.StartAndServe();
    const ControllerSnapshot before = rig.match.TakeSnapshot();
    const RinkModel rinkBefore = rig.model;
    rig.log.clear();
    for (const int level : {3, 0, 5, -1, 6}) rig.match.Apply(LevelCommand{level});
    EXPECT_EQ(rig.match.TakeSnapshot(), before);
    EXPECT_EQ(rig.model, rinkBefore);
    EXPECT_TRUE(rig.log.empty()) << rig.log.front();
    EXPECT_TRUE(ends.ended.empty());
    EXPECT_EQ(rig.labels[MatchLabel::LevelName].text, "Level 0");
  }
}

TEST(TwoPlayer, AWinSetsNoRecordAndTheNextMatchStartsFromTheNetworkStart) {
  // The same seven goals against the computer set a record, which shows that
  // the record would be there to set.
  for (const bool twoPlayer : {false, true}) {
    SCOPED_TRACE(twoPlayer ? "two players" : "against the computer");
    Ends ends;
    MatchRig rig(&ends);
    rig.records.better = true;
    if (twoPlayer) rig.match.BeginTwoPlayer();
    rig.StartAndServe();
    ScoreAndServe(rig, Goal::ForOpponent);
    for (int goal = 0; goal < WinningGoals; ++goal) ScoreAndServe(rig, Goal::ForPlayer);
    ASSERT_FALSE(ends.ended.empty());
    const MatchEnded& end = ends.ended.back();
    EXPECT_EQ(end.how, MatchEnd::Win);
    EXPECT_EQ(end.playerScore, 7);
    EXPECT_EQ(end.opponentScore, 1);
    const std::vector<std::string> records =
        rig.LogOf({"set ", "save", "name entry", "records window"});
    if (twoPlayer) {
      EXPECT_FALSE(end.record.has_value());
      EXPECT_TRUE(records.empty()) << records.front();
      ExpectNetworkStart(rig);
      rig.match.Apply(StartCommand{});
      rig.model.puck.VX = 0;  // as the reset leaves it; the start only redraws
      EXPECT_EQ(rig.model, NetworkStartRink());
      EXPECT_EQ(rig.Phase(), "Countdown");
    } else {
      EXPECT_TRUE(end.record.has_value());
      EXPECT_FALSE(records.empty());
    }
  }
}

TEST(TwoPlayer, AFriendsMoveOutsideATwoPlayerMatchDoesNothing) {
  MatchRig rig;
  rig.StartAndServe();
  const ControllerSnapshot before = rig.match.TakeSnapshot();
  const RinkModel rinkBefore = rig.model;
  rig.match.Apply(FriendPointerMove{PointerMove{.x = 10, .y = 10}});
  EXPECT_EQ(rig.match.TakeSnapshot(), before);
  EXPECT_EQ(rig.model, rinkBefore);
}

TEST(TwoPlayer, EndsBackInAMatchAgainstTheComputer) {
  MatchRig rig;
  rig.match.BeginTwoPlayer();
  rig.match.EndTwoPlayer();
  EXPECT_FALSE(rig.match.TwoPlayer());
  rig.match.Apply(LevelCommand{3});
  EXPECT_EQ(rig.State().Level, 3);
  rig.StartAndServe();
  rig.scheduler.Advance(2000);
  EXPECT_GT(rig.random.Drawn(), 0u) << "the computer's opponent plays again";
}

// Between two players the records, help and about windows are each player's
// own, opened beside the rules: the rules only pause for Help and About,
// and the time left's click does nothing.
TEST(TwoPlayer, TheWindowsAreEachPlayersOwn) {
  MatchRig rig;
  rig.match.BeginTwoPlayer();
  rig.StartAndServe();
  struct Case {
    const char* name;
    MatchInput input;
    PlayStatus after;
  };
  const Case cases[] = {
      {"records", RecordsCommand{}, PlayStatus::Running},
      {"time left", TimeLeftClick{}, PlayStatus::Running},
      {"about", AboutCommand{}, PlayStatus::Paused},
      {"help", HelpCommand{}, PlayStatus::Paused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (rig.State().PlayState == PlayStatus::Paused) rig.match.Apply(PauseKey{});
    ASSERT_EQ(rig.State().PlayState, PlayStatus::Running);
    const Puck puck = rig.model.puck;
    rig.log.clear();
    rig.match.Apply(c.input);
    EXPECT_EQ(rig.State().PlayState, c.after);
    EXPECT_EQ(rig.model.puck, puck);
    EXPECT_TRUE(rig.LogOf({"records window", "about", "help", "box"}).empty());
  }
}

// A tick played on a guess that finds a goal, or the time up, halts there:
// no score, no box, no end told.
TEST(TwoPlayer, AGuessHaltsAtAGoalAndAtTheTimeUp) {
  for (const bool timeUp : {false, true}) {
    SCOPED_TRACE(timeUp ? "time up" : "goal");
    Ends ends;
    MatchRig rig(&ends);
    rig.match.BeginTwoPlayer();
    rig.StartAndServe();
    rig.log.clear();
    rig.match.SetGuessing(true);
    if (timeUp) {
      MatchState late = rig.State();
      late.ElapsedSeconds = late.MatchSeconds;
      rig.match.RestoreState(late, "0:00");
      rig.match.Apply(ClockTick{});
    } else {
      rig.AimAtGoal(Goal::ForPlayer);
      rig.match.Apply(SimulationTick{});
    }
    EXPECT_TRUE(rig.match.Halted());
    rig.match.SetGuessing(false);
    EXPECT_FALSE(rig.match.Halted());
    EXPECT_EQ(rig.State().PlayerScore, 0);
    EXPECT_TRUE(rig.LogOf({"box"}).empty());
    EXPECT_TRUE(ends.ended.empty());
  }
}

}  // namespace
}  // namespace skorvane::testing

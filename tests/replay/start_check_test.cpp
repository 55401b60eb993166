// Where a replay may begin: every start the game itself leaves passes, whole
// matches and cut-short ones, after Time Up, a click on the time left, a
// level chosen or a held serve; a start edited in any one item is refused at
// that item's line, and the verifier says so.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "replay/start_check.h"
#include "replay/verify.h"
#include "tests/replay/recorded_rig.h"
#include "tools/headless/headless_game.h"

namespace skorvane::replay {
namespace {

PlaybackResult PlayFromText(const Replay& replay) {
  const ReadResult read = ReadReplayText(WriteReplayText(replay));
  EXPECT_TRUE(read.ok) << read.error;
  QuietLabels labels;
  NoDrawing drawing;
  SilentSounds sounds;
  return PlayBack(read.replay,
                  PlaybackOutside{.labels = labels.Refs(), .drawing = drawing, .sounds = sounds});
}

std::string StartText(const Replay& replay) {
  const std::string text = WriteReplayText(replay);
  return text.substr(0, text.find("\nend "));
}

// Every recording the rig kept begins where the game can begin a match, and
// plays back to its claim.
void ExpectAllStartable(const RecordedRig& rig) {
  for (std::size_t i = 0; i < rig.kept.size(); ++i) {
    const Replay& replay = rig.kept[i];
    SCOPED_TRACE("match " + std::to_string(i) + "\n" + StartText(replay));
    const std::optional<StartFault> fault = CheckStart(replay);
    EXPECT_FALSE(fault) << Describe(*fault);
    const PlaybackResult played = PlayFromText(replay);
    EXPECT_EQ(played.status, PlaybackResult::Status::Played) << played.problem;
    EXPECT_EQ(played.outcome, replay.claim);
  }
}

// What the kept starts covered, so that a test shows it met the cases it is for.
struct Seen {
  int byPress = 0, byStartIdle = 0, byStartInMatch = 0;
  int afterTimeUp = 0, puckOnOpponent = 0, countdownLeft = 0, heldServe = 0, movingMallet = 0;
  int levels[LevelCount] = {};
  int wins = 0, defeats = 0, timeUps = 0, cutByStart = 0, cutByLevel = 0, records = 0;

  void Note(const Replay& r) {
    const StartState& s = r.start;
    const bool start = Is<StartCommand>(r.events.front());
    if (!start) ++byPress;
    if (start && s.match.PlayState == PlayStatus::Idle) ++byStartIdle;
    if (start && s.match.PlayState != PlayStatus::Idle) ++byStartInMatch;
    if (s.timeLeft == "0:00" && s.match.PlayState == PlayStatus::Idle) ++afterTimeUp;
    if (s.model.puck.Y == 40) ++puckOnOpponent;
    if (s.match.CountdownStep != 0) ++countdownLeft;
    if (s.match.CountdownStep == 4 && s.match.PlayState == PlayStatus::Idle) ++heldServe;
    for (const Mallet& m : s.model.mallets) {
      if (m.Speed != 0) ++movingMallet;
    }
    ++levels[s.match.Level];
    switch (r.claim.end) {
      case MatchEnd::Win:
        ++wins;
        break;
      case MatchEnd::Defeat:
        ++defeats;
        break;
      case MatchEnd::TimeUp:
        ++timeUps;
        break;
      case MatchEnd::CutByStart:
        ++cutByStart;
        break;
      case MatchEnd::CutByLevel:
        ++cutByLevel;
        break;
      case MatchEnd::Left:
        break;
    }
    if (r.claim.record) ++records;
  }
};

TEST(StartCheck, WholeMatchesAtEveryLevelInARowBeginWhereTheGameCan) {
  Seen seen;
  for (const std::uint64_t seed : {1u, 2u}) {
    RecordedRig rig(seed, "Whole");
    for (int level = 0; level < LevelCount; ++level) {
      rig.Recorder().Apply(LevelCommand{level});
      for (int match = 0; match < 2; ++match) {
        rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
        rig.RunToIdle();
      }
    }
    ASSERT_EQ(rig.kept.size(), 2u * LevelCount);
    ExpectAllStartable(rig);
    for (const Replay& r : rig.kept) seen.Note(r);
  }
  EXPECT_GT(seen.wins, 0);
  EXPECT_GT(seen.defeats, 0);
  EXPECT_GT(seen.records, 0);
  EXPECT_GT(seen.movingMallet, 0);
}

// The matches of the golden table, as the headless game plays them one after
// another: the state before each press is one a replay may begin from.
TEST(StartCheck, TheGoldenMatchesBeginWhereTheGameCan) {
  headless::HeadlessGame game(20240601, headless::PlayerStyle{}, 99);
  for (int level = 0; level < LevelCount; ++level) {
    game.SetLevel(level);
    for (int match = 0; match < 2; ++match) {
      Replay replay;
      replay.start.model = game.Model();
      replay.start.intent = game.Intent();
      replay.start.match = game.Match().State();
      replay.start.timeLeft = game.Match().TimeLeftText();
      replay.start.records = game.Book().All();
      replay.events.push_back(Event{.input = ButtonPress{.button = Button::Left}});
      SCOPED_TRACE("level " + std::to_string(level) + " match " + std::to_string(match) + "\n" +
                   StartText(replay));
      const std::optional<StartFault> fault = CheckStart(replay);
      EXPECT_FALSE(fault) << Describe(*fault);
      game.PlayMatch();
    }
  }
}

// A player doing everything the window lets them, at random moments: presses
// of every button, Start, Level, the time left, the windows, the pause keys,
// pointer moves over the rink and the panel, in and out of matches. Boxes stay
// open a while, so the timers' calls land inside them as they do on screen.
void PlayAtRandom(RecordedRig& rig, std::uint64_t seed, int actions) {
  std::mt19937_64 pick(seed);
  const auto below = [&pick](int n) { return static_cast<int>(pick() % static_cast<unsigned>(n)); };
  for (int i = 0; i < actions; ++i) {
    MatchRecorder& rec = rig.Recorder();
    switch (below(16)) {
      case 0:
      case 1:
      case 2:
        rec.Apply(ButtonPress{.over = Surface::VisibleRink,
                              .button = below(2) == 0 ? Button::Left : Button::Right});
        break;
      case 3:
        rec.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Middle});
        break;
      case 4:
        rec.Apply(StartCommand{});
        break;
      case 5:
        rec.Apply(LevelCommand{below(LevelCount)});
        break;
      case 6:
        rec.Apply(TimeLeftClick{});
        break;
      case 7:
        switch (below(3)) {
          case 0:
            rec.Apply(RecordsCommand{});
            break;
          case 1:
            rec.Apply(AboutCommand{});
            break;
          default:
            rec.Apply(HelpCommand{});
            break;
        }
        break;
      case 8:
        if (below(2) == 0) {
          rec.Apply(PauseKey{});
        } else {
          rec.Apply(PauseRequest{});
        }
        break;
      case 9: {
        rig.follow = false;
        const float x = static_cast<float>(below(320)) - 40;
        const float y = static_cast<float>(below(480)) - 40;
        rec.Apply(PointerMove{
            .over = below(3) == 0 ? Surface::SidePanel : Surface::VisibleRink, .x = x, .y = y});
        break;
      }
      case 10:
        rig.follow = true;
        break;
      case 11:
        rig.RunToIdle(static_cast<std::int64_t>(below(200000)));
        break;
      default:
        // Short and long waits: inside countdowns, between goals, to the end.
        rig.Scheduler().Advance(below(4) == 0 ? below(30000) : below(1500));
        break;
    }
  }
  rig.RunToIdle();
}

TEST(StartCheck, EveryStartAPlayerCanLeaveBeginsWhereTheGameCan) {
  Seen seen;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RecordedRig rig(seed, "Anyone at all, with a name longer than a records file keeps");
    rig.SetBoxDwell(static_cast<std::int64_t>(seed * 150));
    PlayAtRandom(rig, seed, 400);
    ExpectAllStartable(rig);
    for (const Replay& r : rig.kept) seen.Note(r);
  }
  EXPECT_GT(seen.byPress, 0);
  EXPECT_GT(seen.byStartIdle, 0);
  EXPECT_GT(seen.byStartInMatch, 0);
  EXPECT_GT(seen.puckOnOpponent, 0);
  EXPECT_GT(seen.countdownLeft, 0);
  EXPECT_GT(seen.cutByStart, 0);
  EXPECT_GT(seen.cutByLevel, 0);
  for (const int level : seen.levels) EXPECT_GT(level, 0);
}

// Time Up, then the next match begun by a press and by Start: the "0:00" the
// time left keeps, and the clock's text in a match begun after it.
TEST(StartCheck, AfterTimeUpTheNextMatchBeginsWhereTheGameCan) {
  RecordedRig rig(4);
  rig.follow = false;
  // The player clicks the time left at every step: the puck lies on the
  // opponent's mallet, pushed aside at most, and nobody scores.
  rig.Recorder().Apply(LevelCommand{3});
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  for (int step = 0; step < 12000; ++step) {
    rig.Scheduler().Advance(25);
    if (rig.TheGame().Match().State().PlayState == PlayStatus::Idle) break;
    rig.Recorder().Apply(TimeLeftClick{});
  }
  ASSERT_EQ(rig.kept.size(), 1u);
  const int timeUps = rig.kept[0].claim.end == MatchEnd::TimeUp ? 1 : 0;
  ASSERT_GT(timeUps, 0) << "no match ran out of time";
  ASSERT_EQ(rig.TheGame().Match().TimeLeftText(), "0:00");
  rig.Recorder().Apply(TimeLeftClick{});
  rig.Recorder().Apply(
      ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});  // begins at "0:00"
  rig.Scheduler().Advance(500);                                            // in the countdown
  rig.Recorder().Apply(StartCommand{});  // begins in a match still showing "0:00"
  rig.Scheduler().Advance(9000);
  rig.Recorder().Apply(StartCommand{});  // and in one whose clock runs
  rig.Scheduler().Advance(3000);
  rig.Recorder().Apply(LevelCommand{1});
  const Replay& fromTimeUp = rig.kept.at(rig.kept.size() - 3);
  EXPECT_EQ(fromTimeUp.start.timeLeft, "0:00");
  EXPECT_EQ(fromTimeUp.start.model.puck.Y, 40.0f);  // the click on the time left
  EXPECT_EQ(rig.kept.at(rig.kept.size() - 2).start.timeLeft, "0:00");
  EXPECT_NE(rig.kept.back().start.timeLeft, "0:00");
  ExpectAllStartable(rig);
}

// A countdown cut short at every one of its steps leaves that step; the next
// match begins there, by a press or by Start.
TEST(StartCheck, ACountdownCutShortAtAnyStepLeavesAStartTheGameCanBeginFrom) {
  for (int countdownCalls = 0; countdownCalls <= 4; ++countdownCalls) {
    SCOPED_TRACE(std::to_string(countdownCalls) + " countdown calls");
    RecordedRig rig(9);
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.Scheduler().Advance(countdownCalls * CountdownIntervalMs + CountdownIntervalMs / 2);
    ASSERT_EQ(rig.TheGame().Match().State().CountdownStep, countdownCalls);
    rig.Recorder().Apply(LevelCommand{4});
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
    rig.Scheduler().Advance(countdownCalls * CountdownIntervalMs + CountdownIntervalMs / 2);
    rig.Recorder().Apply(LevelCommand{2});
    rig.Recorder().Apply(StartCommand{});
    rig.Scheduler().Advance(CountdownIntervalMs / 2);
    rig.Recorder().Apply(StartCommand{});
    rig.Scheduler().Advance(CountdownIntervalMs * 7);
    rig.Recorder().Apply(LevelCommand{0});
    ASSERT_EQ(rig.kept.size(), 4u);
    EXPECT_EQ(rig.kept[1].start.match.CountdownStep, countdownCalls);
    ExpectAllStartable(rig);
  }
}

// The opponent scores behind the countdown: the serve is held while the goal's
// box is open, and the countdown runs on to its last step behind it. A match
// that ends so (the seventh goal against in a countdown) leaves its countdown
// at that step for the next.
TEST(StartCheck, AMatchEndedWithTheServeHeldLeavesAStartTheGameCanBeginFrom) {
  RecordedRig rig(6);
  rig.follow = false;
  rig.SetBoxDwell(5 * CountdownIntervalMs);
  rig.Recorder().Apply(LevelCommand{2});
  // The player's mallet waits in a corner; whenever the puck lies still (in
  // every countdown) the player clicks the time left, the puck goes onto the
  // opponent's mallet and the opponent kicks it down the rink.
  rig.Recorder().Apply(PointerMove{.over = Surface::VisibleRink, .x = 20, .y = 384});
  int held = 0;
  for (int match = 0; match < 4; ++match) {
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    for (int step = 0; step < 40000; ++step) {
      rig.Scheduler().Advance(25);
      const Game& game = rig.TheGame();
      if (game.Match().State().PlayState == PlayStatus::Idle) break;
      if (game.Model().puck.VX == 0 && game.Model().puck.VY == 0)
        rig.Recorder().Apply(TimeLeftClick{});
    }
    rig.RunToIdle();
    if (rig.TheGame().Match().State().CountdownStep == 4) ++held;
  }
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(1000);
  rig.Recorder().Apply(StartCommand{});
  rig.Scheduler().Advance(1000);
  rig.Recorder().Apply(LevelCommand{5});
  ASSERT_EQ(rig.kept.size(), 6u);
  EXPECT_GT(held, 0) << "no match ended with its serve held";
  ExpectAllStartable(rig);
}

// ---- Forged starts: one item at a time.

Replay RecordedFromIdle() {
  RecordedRig rig(5);
  rig.Recorder().Apply(LevelCommand{1});
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.RunToIdle();
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(5000);
  rig.Recorder().Apply(LevelCommand{2});
  Replay replay = rig.kept.at(1);
  EXPECT_TRUE(Is<ButtonPress>(replay.events.front()));
  // Begun after a whole match: a mallet still has the velocity of its last tick.
  EXPECT_TRUE(replay.start.model.mallets[0].Speed != 0 || replay.start.model.mallets[1].Speed != 0);
  return replay;
}

Replay RecordedByStartInAMatch() {
  RecordedRig rig(5);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(25000);
  const Puck& puck = rig.TheGame().Model().puck;
  for (int step = 0; step < 2000 && puck.VX == 0 && puck.VY == 0; ++step)
    rig.Scheduler().Advance(25);  // the puck in play
  rig.Recorder().Apply(StartCommand{});
  rig.Scheduler().Advance(3000);
  rig.Recorder().Apply(LevelCommand{3});
  Replay replay = rig.kept.at(1);
  EXPECT_TRUE(Is<StartCommand>(replay.events.front()));
  EXPECT_NE(replay.start.match.PlayState, PlayStatus::Idle);
  return replay;
}

struct Forgery {
  const char* what;
  std::function<void(StartState&)> edit;
  std::optional<std::size_t> line;  // none: the game can begin there
};

void ExpectForgeries(const Replay& recorded, const std::vector<Forgery>& forgeries) {
  ASSERT_FALSE(CheckStart(recorded)) << Describe(*CheckStart(recorded));
  for (const Forgery& f : forgeries) {
    SCOPED_TRACE(f.what);
    Replay forged = recorded;
    f.edit(forged.start);
    const std::optional<StartFault> fault = CheckStart(forged);
    if (!f.line) {
      EXPECT_FALSE(fault) << Describe(*fault);
      continue;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, *f.line);
    // Played back, from its text where the text can hold it, the replay is
    // broken at that line. (The reader refuses a generator too far on.)
    if (forged.start.random.drawn > MaxDrawn) continue;
    const ReadResult read = ReadReplayText(WriteReplayText(forged));
    QuietLabels labels;
    NoDrawing drawing;
    SilentSounds sounds;
    const PlaybackResult played =
        PlayBack(read.ok ? read.replay : forged,
                 PlaybackOutside{.labels = labels.Refs(), .drawing = drawing, .sounds = sounds});
    EXPECT_EQ(played.status, PlaybackResult::Status::Broken);
    EXPECT_EQ(played.problem,
              "line " + std::to_string(*f.line) + ": not a state a match can begin from");
    EXPECT_EQ(played.ticks, 0);
  }
}

Mallet& PlayerOf(StartState& s) { return s.model.mallets[PlayerMallet]; }
Mallet& OpponentOf(StartState& s) { return s.model.mallets[OpponentMallet]; }

// Sets a mallet's velocity with the speed a tick gives it.
void Velocity(Mallet& m, float vx, float vy) {
  m.VX = vx;
  m.VY = vy;
  m.Speed =
      static_cast<float>(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy));
}

constexpr float Nudge(float v) { return v + 0.001f; }

TEST(StartCheck, AnIdleStartEditedInAnyOneItemIsRefusedAtItsLine) {
  const std::string longName(60, 'n');
  const std::vector<Forgery> forgeries = {
      // The generator and the records.
      {"the generator far on", [](StartState& s) { s.random.drawn = MaxDrawn + 1; }, 2},
      {"the generator at its limit", [](StartState& s) { s.random.drawn = MaxDrawn; }, {}},
      {"any seed", [](StartState& s) { s.random.seed = ~0ull; }, {}},
      {"a record with a space after it", [](StartState& s) { s.records[0] = "Mika 7-3 "; }, 3},
      {"a record with a tab before it", [](StartState& s) { s.records[2] = "\t7-3  1:23"; }, 5},
      {"a record over 49 bytes", [](StartState& s) { s.records[5] = std::string(50, 'x'); }, 8},
      {"a record of 49 bytes", [](StartState& s) { s.records[5] = std::string(49, 'x'); }, {}},
      {"a record with a line break", [](StartState& s) { s.records[1] = "7-3\n1:23"; }, 4},
      {"a record with a NUL", [](StartState& s) { s.records[3] = std::string("7-3\0", 4); }, 6},
      {"an empty record, as an empty value reads", [](StartState& s) { s.records[4] = ""; }, {}},
      {"any bytes a file holds", [](StartState& s) { s.records[4] = "a=b\t;[c]\xff\xfe"; }, {}},
      {"a win's record with a long name",
       [&longName](StartState& s) { s.records[0] = "7-6  0:00 " + longName; },
       {}},
      {"a win's record with a name ending in a space",
       [](StartState& s) { s.records[0] = "7-0  3:00 Mika "; },
       {}},
      {"a record no win sets, too long for the file",
       [&longName](StartState& s) { s.records[0] = "8-0  3:00 " + longName; }, 3},
      {"a win's record past the full clock",
       [&longName](StartState& s) { s.records[0] = "7-0  3:01 " + longName; }, 3},
      // The rink.
      {"the puck before the opponent's goal", [](StartState& s) { s.model.puck.Y = 30; }, 9},
      {"the puck moving", [](StartState& s) { s.model.puck.VY = -0.5f; }, 9},
      {"the puck at rest at -0", [](StartState& s) { s.model.puck.VX = -0.0f; }, 9},
      {"the puck on the opponent's mallet",
       [](StartState& s) {
         s.model.puck = Puck{120, 40, 0, 0};
       },
       {}},
      {"the player's mallet moved", [](StartState& s) { PlayerOf(s).X = 121; }, 10},
      {"the player's mallet between places", [](StartState& s) { PlayerOf(s).SubY = 359; }, 10},
      {"the player's mallet too fast", [](StartState& s) { Velocity(PlayerOf(s), 0, Nudge(7700)); },
       10},
      {"the player's mallet as fast as it goes",
       [](StartState& s) { Velocity(PlayerOf(s), -4500, 7700); },
       {}},
      {"the player's speed not its velocity's", [](StartState& s) { PlayerOf(s).Speed += 1; }, 10},
      {"a velocity that is not a number",
       [](StartState& s) { Velocity(PlayerOf(s), std::numeric_limits<float>::quiet_NaN(), 0); },
       10},
      {"the opponent's mallet moved", [](StartState& s) { OpponentOf(s).Y = 45; }, 11},
      {"the opponent's mallet too fast",
       [](StartState& s) { Velocity(OpponentOf(s), Nudge(4400), 0); }, 11},
      {"the opponent's mallet as fast as it goes",
       [](StartState& s) { Velocity(OpponentOf(s), 4400, -3400); },
       {}},
      {"the opponent's mallet at rest", [](StartState& s) { Velocity(OpponentOf(s), 0, 0); }, {}},
      {"the target above the centre line", [](StartState& s) { s.model.target.Y = 200; }, 12},
      {"the target beyond the side", [](StartState& s) { s.model.target.X = 226; }, 12},
      {"the target half at 0",
       [](StartState& s) {
         s.model.target = {0, 300};
       },
       12},
      {"the target before any move",
       [](StartState& s) {
         s.model.target = {0, 0};
       },
       {}},
      {"the target at its corner",
       [](StartState& s) {
         s.model.target = {15, 225.5f};
       },
       {}},
      {"the target at the other corner",
       [](StartState& s) {
         s.model.target = {225, 385};
       },
       {}},
      // The opponent's memory.
      {"a target off the rink", [](StartState& s) { s.intent.TargetX = 500; }, 13},
      {"a target below the centre line", [](StartState& s) { s.intent.TargetY = 201; }, 13},
      {"a target at 0, none picked yet",
       [](StartState& s) {
         s.intent = {0, 0};
       },
       {}},
      {"ready while walking", [](StartState& s) { s.intent = {120, 40, true, false, true, false}; },
       13},
      {"ready on arrival, not walking",
       [](StartState& s) { s.intent = {120, 40, false, false, false, true}; }, 13},
      {"a strike that makes it ready",
       [](StartState& s) { s.intent = {120, 40, true, true, false, true}; }, 13},
      {"a strike under way",
       [](StartState& s) { s.intent = {120, 40, true, true, false, false}; },
       {}},
      {"a strike arrived",
       [](StartState& s) { s.intent = {120, 40, false, true, false, false}; },
       {}},
      {"an interception under way",
       [](StartState& s) { s.intent = {120, 40, true, false, false, true}; },
       {}},
      {"ready at an interception",
       [](StartState& s) { s.intent = {120, 40, false, false, true, false}; },
       {}},
      // The match.
      {"level 5, 6-0",
       [](StartState& s) {
         s.match.Level = 5;
         s.match.PlayerScore = 6;
       },
       14},
      {"a goal against", [](StartState& s) { s.match.OpponentScore = 1; }, 14},
      {"running", [](StartState& s) { s.match.PlayState = PlayStatus::Running; }, 14},
      {"paused", [](StartState& s) { s.match.PlayState = PlayStatus::Paused; }, 14},
      {"clock seconds gone", [](StartState& s) { s.match.ElapsedSeconds = 1; }, 14},
      {"a longer match", [](StartState& s) { s.match.MatchSeconds = 3599; }, 14},
      {"any level", [](StartState& s) { s.match.Level = 5; }, {}},
      {"the opponent served to", [](StartState& s) { s.match.LastScorer = Goal::ForOpponent; }, {}},
      {"a countdown cut at its last step", [](StartState& s) { s.match.CountdownStep = 4; }, {}},
      // The time left.
      {"the time left short", [](StartState& s) { s.timeLeft = "2:59"; }, 15},
      {"the time left long", [](StartState& s) { s.timeLeft = "59:59"; }, 15},
      {"the time left spaced", [](StartState& s) { s.timeLeft = " 3:00"; }, 15},
      {"Time Up's time left", [](StartState& s) { s.timeLeft = "0:00"; }, {}},
      {"Time Up's time left with a countdown cut short",
       [](StartState& s) {
         s.timeLeft = "0:00";
         s.match.CountdownStep = 2;
       },
       15},
  };
  ExpectForgeries(RecordedFromIdle(), forgeries);
}

TEST(StartCheck, AStartInAMatchEditedInAnyOneItemIsRefusedAtItsLine) {
  const std::vector<Forgery> forgeries = {
      {"the puck off the rink", [](StartState& s) { s.model.puck.X = 231; }, 9},
      {"the puck anywhere on it, fast",
       [](StartState& s) {
         s.model.puck = {10, 390, 9e4f, -9e4f};
       },
       {}},
      {"the player's mallet off its half",
       [](StartState& s) { PlayerOf(s).Y = PlayerOf(s).SubY = 200; }, 10},
      {"the player's mallet between places", [](StartState& s) { PlayerOf(s).SubX += 1; }, 10},
      {"the player's mallet before any move",
       [](StartState& s) {
         PlayerOf(s).X = PlayerOf(s).SubX = PlayerOf(s).Y = PlayerOf(s).SubY = 0;
       },
       {}},
      {"the opponent's mallet past its line", [](StartState& s) { OpponentOf(s).Y = 186; }, 11},
      {"the opponent's mallet on its way",
       [](StartState& s) {
         OpponentOf(s).SubX = 100;
         OpponentOf(s).SubY = 150;
       },
       {}},
      {"the opponent's sub-step place off the rink", [](StartState& s) { OpponentOf(s).SubY = -1; },
       11},
      {"a score of 7", [](StartState& s) { s.match.PlayerScore = 7; }, 14},
      {"32001 goals", [](StartState& s) { s.match.PlayerScore = 32001; }, 14},
      {"6-6",
       [](StartState& s) {
         s.match.PlayerScore = 6;
         s.match.OpponentScore = 6;
       },
       {}},
      {"the clock run out",
       [](StartState& s) {
         s.match.ElapsedSeconds = 181;
         s.timeLeft = "0:00";
       },
       14},
      {"the clock at its last second",
       [](StartState& s) {
         s.match.ElapsedSeconds = 180;
         s.timeLeft = "0:00";
       },
       {}},
      {"the time left not the clock's",
       [](StartState& s) {
         s.match.ElapsedSeconds = 1;
         s.timeLeft = "2:58";
       },
       15},
      {"the time left as the clock shows it",
       [](StartState& s) {
         s.match.ElapsedSeconds = 1;
         s.timeLeft = "2:59";
       },
       {}},
      {"Time Up's time left before the first second",
       [](StartState& s) {
         s.match.ElapsedSeconds = 0;
         s.timeLeft = "0:00";
       },
       {}},
      {"Time Up's time left after it",
       [](StartState& s) {
         s.match.ElapsedSeconds = 1;
         s.timeLeft = "0:00";
       },
       15},
      {"idle with a score",
       [](StartState& s) {
         PlaceForMatchStart(s.model, RinkWidth, RinkHeight);
         s.match.PlayState = PlayStatus::Idle;
         s.match.ElapsedSeconds = 0;
         s.timeLeft = "3:00";
         s.match.PlayerScore = 1;
       },
       14},
      {"the records as in the file", [](StartState& s) { s.records[2] = "7-1  2:00 Ann"; }, {}},
      {"an intent no decision leaves",
       [](StartState& s) {
         s.intent.StrikeReady = true;
         s.intent.Moving = true;
       },
       13},
  };
  ExpectForgeries(RecordedByStartInAMatch(), forgeries);
}

// A press only begins a match that is idle: the same state in a match, begun
// by a press or with any first call but Start, is held to the idle start.
TEST(StartCheck, OnlyStartBeginsFromAMatchUnderWay) {
  Replay replay = RecordedByStartInAMatch();
  ASSERT_FALSE(CheckStart(replay));
  replay.events.front() = Event{.input = ButtonPress{.button = Button::Left}};
  const std::optional<StartFault> byPress = CheckStart(replay);
  ASSERT_TRUE(byPress);
  EXPECT_EQ(byPress->line, PuckLine);
  replay.events.front() = Event{.input = PointerMove{}};
  EXPECT_TRUE(CheckStart(replay));
  replay.events.clear();
  EXPECT_TRUE(CheckStart(replay));
}

// A start no match begins from (level 5 at 6-0 with the puck under way) claiming
// a 7-0 record win: the verifier refuses it with status 1 and names the line.
TEST(StartCheck, TheVerifierRefusesAForgedStartWithItsLine) {
  Replay forged = RecordedFromIdle();
  forged.start.match.Level = 5;
  forged.start.match.PlayerScore = 6;
  forged.start.model.puck = Puck{120, 30, 0, -300};
  forged.claim = Outcome{.end = MatchEnd::Win,
                         .playerScore = 7,
                         .opponentScore = 0,
                         .timeLeft = "2:59",
                         .record = "7-0  2:59"};
  const std::string path = ::testing::TempDir() + "forged_start.replay";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    const std::string text = WriteReplayText(forged);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  char* out = nullptr;
  std::size_t outSize = 0;
  std::FILE* outFile = open_memstream(&out, &outSize);
  std::FILE* errFile = std::tmpfile();
  const int status = VerifyReplay(path, outFile, errFile, nullptr);
  std::fclose(outFile);
  std::fclose(errFile);
  const std::string printed(out, outSize);
  std::free(out);
  std::remove(path.c_str());
  EXPECT_EQ(status, NotVerifiedStatus);
  EXPECT_NE(printed.find("NOT PROVED: the replay does not fit the rules at line 9: not a state a "
                         "match can begin from\n"),
            std::string::npos)
      << printed;
}

}  // namespace
}  // namespace skorvane::replay

// Matches recorded as they are played, written out, read back and played
// through the rules again: tick for tick the same states, and the same end.

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>
#include <vector>

#include "match/headless/headless_ports.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "tests/replay/recorded_rig.h"

namespace skorvane::replay {
namespace {

// What a playback gives: its verdict and the digest of each tick, in order.
struct Played {
  PlaybackResult result;
  std::vector<std::uint64_t> hashes;
};

// The replay goes through its text both ways, so a value the text loses can show as a digest that
// differs, not only in the text's own tests.
Played PlayFromText(const Replay& replay) {
  const ReadResult read = ReadReplayText(WriteReplayText(replay));
  // gtest's ASSERT macros need a void function; this one returns a value, so a refused text is
  // noted and the run goes on.
  EXPECT_TRUE(read.ok) << read.error;
  headless::HeadlessLabels labels;
  NoDrawing drawing;
  SilentSounds sounds;
  MemoryHashLog log;
  Played played;
  played.result =
      PlayBack(read.replay,
               PlaybackOutside{
                   .labels = labels.Refs(), .drawing = drawing, .sounds = sounds, .hashes = &log});
  // One replay makes one match. If the playback began none, at(0) throws and fails the test
  // instead of reading past the end.
  played.hashes = log.matches.at(0);
  return played;
}

// A match's digests stand at the same index as its recording only while every match before it was
// kept; a test in which one is dropped has to compare by hand.
void ExpectSamePlay(RecordedRig& rig, std::size_t match) {
  SCOPED_TRACE("match " + std::to_string(match));
  ASSERT_GT(rig.kept.size(), match);
  const Replay& replay = rig.kept[match];
  const Played played = PlayFromText(replay);
  EXPECT_EQ(played.result.status, PlaybackResult::Status::Played) << played.result.problem;
  EXPECT_EQ(played.hashes, rig.hashes.matches.at(match));
  // The claim is what the recording says; the outcome is what the rules reached again, down to the
  // record's text.
  EXPECT_EQ(played.result.outcome, replay.claim);
}

TEST(RecordAndPlay, WholeMatchesInARowPlayBackTickForTickAndEndAsRecorded) {
  RecordedRig rig(7);
  for (int match = 0; match < 3; ++match) {
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.RunToIdle();
  }
  ASSERT_EQ(rig.kept.size(), 3u);
  for (std::size_t match = 0; match < 3; ++match) {
    const MatchEnd end = rig.kept[match].claim.end;
    EXPECT_TRUE(end == MatchEnd::Win || end == MatchEnd::Defeat || end == MatchEnd::TimeUp);
    EXPECT_GT(rig.hashes.matches[match].size(), 400u);
    ExpectSamePlay(rig, match);
  }
}

TEST(RecordAndPlay, MatchesCutShortByLevelOrStartWithCallsInsideBoxesPlayBack) {
  RecordedRig rig(11);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(6000);
  rig.Recorder().Apply(RecordsCommand{});  // the records window stays open while the ticks go on
  rig.Scheduler().Advance(1000);
  rig.Recorder().Apply(LevelCommand{3});  // its box stays open while the ticks go on
  ASSERT_EQ(rig.kept.size(), 1u);
  EXPECT_EQ(rig.kept[0].claim.end, MatchEnd::CutByLevel);

  rig.Recorder().Apply(StartCommand{});
  rig.Scheduler().Advance(4500);
  rig.Recorder().Apply(
      ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});  // pause
  rig.Scheduler().Advance(800);
  rig.Recorder().Apply(TimeLeftClick{});
  rig.Recorder().Apply(
      ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});  // resume
  rig.Scheduler().Advance(2000);
  rig.Recorder().Apply(StartCommand{});  // cuts it short and begins the next
  ASSERT_EQ(rig.kept.size(), 2u);
  EXPECT_EQ(rig.kept[1].claim.end, MatchEnd::CutByStart);
  rig.RunToIdle();
  ASSERT_EQ(rig.kept.size(), 3u);
  for (std::size_t match = 0; match < 3; ++match) ExpectSamePlay(rig, match);
}

// Countdowns held by Esc (as leaving the game sends) and by P, in the first
// countdown and in one after a goal, taken up again by the left button and by
// P: the replay is written in today's version and plays back tick for tick.
TEST(RecordAndPlay, CountdownsHeldByThePausesPlayBackHeld) {
  RecordedRig rig(5);
  MatchRecorder& rec = rig.Recorder();
  rec.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(2500);
  rec.Apply(PauseRequest{});
  rig.Scheduler().Advance(10'000);
  EXPECT_EQ(rig.TheGame().Match().State().CountdownStep, 2);
  rec.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});  // held still
  rec.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  const auto goals = [&rig] {
    const MatchState& s = rig.TheGame().Match().State();
    return s.PlayerScore + s.OpponentScore;
  };
  ASSERT_TRUE(rig.Scheduler().AdvanceUntil([&] { return goals() == 1; }, 120'000));
  rig.Scheduler().Advance(1500);
  rec.Apply(PauseKey{});
  EXPECT_EQ(rig.TheGame().Match().State().PlayState, PlayStatus::Paused);
  rig.Scheduler().Advance(4000);
  rec.Apply(PauseKey{});
  rig.Scheduler().Advance(8000);
  rec.Apply(StartCommand{});
  ASSERT_EQ(rig.kept.size(), 1u);
  EXPECT_EQ(rig.kept[0].version, FormatVersion);
  EXPECT_TRUE(WriteReplayText(rig.kept[0]).starts_with("skorvane-replay 3\n"));
  ExpectSamePlay(rig, 0);
}

TEST(RecordAndPlay, AWinThatSetsARecordKeepsTheNameAndPlaysBackToTheSameRecord) {
  RecordedRig rig(3, "Mika Q");
  rig.Recorder().Apply(LevelCommand{0});
  for (int match = 0; match < 12; ++match) {
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.RunToIdle();
    if (rig.kept.back().claim.record) break;
  }
  const Replay& won = rig.kept.back();
  ASSERT_TRUE(won.claim.record) << "no win in 12 matches";
  EXPECT_EQ(won.claim.end, MatchEnd::Win);
  EXPECT_TRUE(won.claim.record->ends_with(" Mika Q"));
  EXPECT_EQ(*won.claim.record, rig.Book().Text(0));
  ExpectSamePlay(rig, rig.kept.size() - 1);
}

// Every kind of input goes through the recorder's Apply into the rules, is
// kept, written as its word, read back and applied again: the same states tick
// for tick and the same end. A kind the table writes or reads wrongly, or that
// the recorder or the playback drops, shows here.
TEST(RecordAndPlay, EveryKindOfInputIsKeptWrittenReadBackAndPlaysTheSame) {
  RecordedRig rig(3, "Mika Q");
  MatchRecorder& rec = rig.Recorder();
  // A match with every command, key and click in it, cut short by Start.
  rec.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(6000);
  rec.Apply(PauseKey{});  // paused
  rec.Apply(HelpCommand{});
  rec.Apply(AboutCommand{});
  rec.Apply(RecordsCommand{});
  rec.Apply(TimeLeftClick{});
  // Nothing against the computer, and not kept (replay_text.h): a friend's
  // move is kept only between two players (network_replay_test.cpp).
  rec.Apply(FriendPointerMove{PointerMove{.x = 50, .y = 300}});
  rec.Apply(PauseKey{});  // resumed
  rig.Scheduler().Advance(1000);
  rec.Apply(PauseRequest{});
  rec.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Middle});
  rec.Apply(ButtonPress{.over = Surface::BackBuffer, .button = Button::Left});  // resumed
  rig.Scheduler().Advance(1000);
  rec.Apply(StartCommand{});
  // That one cut short by Level; then matches at level 0 up to a record won,
  // its name typed.
  rig.Scheduler().Advance(3000);
  rec.Apply(LevelCommand{1});
  rec.Apply(LevelCommand{0});  // idle: nothing recorded
  for (int match = 0; match < 12 && !rig.kept.back().claim.record; ++match) {
    rec.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.RunToIdle();
  }
  ASSERT_TRUE(rig.kept.back().claim.record) << "no record won in 12 matches";

  std::vector<bool> seen(std::variant_size_v<MatchInput>, false);
  for (std::size_t match = 0; match < rig.kept.size(); ++match) {
    for (const Event& e : rig.kept[match].events) seen[e.input.index()] = true;
    ExpectSamePlay(rig, match);
  }
  const std::size_t friendMove = MatchInput(FriendPointerMove{}).index();
  for (std::size_t kind = 0; kind < seen.size(); ++kind) {
    EXPECT_EQ(seen[kind], kind != friendMove) << "input of kind " << kind << " recorded or not";
  }
  EXPECT_EQ(rig.kept[0].claim.end, MatchEnd::CutByStart);
  EXPECT_EQ(rig.kept[1].claim.end, MatchEnd::CutByLevel);
}

// The file holds a level as a 16-bit number. A Level command beyond that
// range is kept at the nearest bound, outside 0..5 as well: it does nothing
// live or played back, and the file still reads.
TEST(RecordAndPlay, ALevelBeyondTheFilesNumbersIsKeptAtItsBoundAndStillDoesNothing) {
  RecordedRig rig(5);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(3000);
  rig.Recorder().Apply(LevelCommand{40000});
  rig.Recorder().Apply(LevelCommand{-70000});
  EXPECT_EQ(rig.TheGame().Match().State().PlayState, PlayStatus::Running);
  EXPECT_EQ(rig.TheGame().Match().State().Level, 0);
  rig.RunToIdle();
  ASSERT_EQ(rig.kept.size(), 1u);
  EXPECT_NE(rig.kept[0].claim.end, MatchEnd::CutByLevel);
  std::vector<int> levels;
  for (const Event& e : rig.kept[0].events) {
    if (const auto* command = std::get_if<LevelCommand>(&e.input)) levels.push_back(command->level);
  }
  EXPECT_EQ(levels, (std::vector<int>{32767, -32768}));
  ExpectSamePlay(rig, 0);
}

TEST(RecordAndPlay, AMatchTooLongToKeepIsDroppedWithOneLineAndTheNextIsRecorded) {
  RecordedRig rig(7, "Rig", 300);
  ::testing::internal::CaptureStderr();
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(10000);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("not kept"), std::string::npos) << err;
  EXPECT_FALSE(rig.Recorder().Recording());
  EXPECT_NE(rig.TheGame().Match().State().PlayState, PlayStatus::Idle);  // the match goes on
  EXPECT_TRUE(rig.kept.empty());

  rig.Recorder().Apply(StartCommand{});  // cuts it short: nothing to keep, and the next is recorded
  EXPECT_TRUE(rig.kept.empty());
  EXPECT_TRUE(rig.Recorder().Recording());
  rig.Scheduler().Advance(3000);
  rig.Recorder().Apply(LevelCommand{1});
  ASSERT_EQ(rig.kept.size(), 1u);
  EXPECT_TRUE(Is<StartCommand>(rig.kept[0].events.front()));
  const Played played = PlayFromText(rig.kept[0]);
  EXPECT_EQ(played.result.status, PlaybackResult::Status::Played) << played.result.problem;
  EXPECT_EQ(played.hashes, rig.hashes.matches.back());  // the dropped match's digests come first
  EXPECT_EQ(played.result.outcome, rig.kept[0].claim);
}

TEST(RecordAndPlay, CallsThatDoNotFitTheRulesBreakThePlayback) {
  RecordedRig rig(5);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.RunToIdle();
  const Replay& good = rig.kept.at(0);
  struct Case {
    const char* what;
    void (*doctor)(Replay&);
    const char* problem;
  };
  const Case cases[] = {
      {"a tick before the match begins",
       [](Replay& r) { r.events.insert(r.events.begin(), Event{.input = SimulationTick{}}); },
       "a tick while the simulation timer is off"},
      {"an answer with no box",
       [](Replay& r) {
         r.events.insert(r.events.begin() + 3, Event{.ms = r.events[3].ms, .input = BoxAnswered{}});
       },
       "an answer with no box or window open"},
      {"a call after the end",
       [](Replay& r) {
         r.events.push_back(Event{.ms = r.events.back().ms, .input = StartCommand{}});
       },
       "a call after the match had ended"},
      {"the last answer lost", [](Replay& r) { r.events.pop_back(); }, "still open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replay doctored = good;
    c.doctor(doctored);
    const Played played = PlayFromText(doctored);
    EXPECT_EQ(played.result.status, PlaybackResult::Status::Broken);
    EXPECT_NE(played.result.problem.find(c.problem), std::string::npos) << played.result.problem;
  }
}

}  // namespace
}  // namespace skorvane::replay

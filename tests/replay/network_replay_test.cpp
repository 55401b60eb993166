// A match between two players as the network session records it: written
// and read back byte for byte, played in the rules' two-player mode to the
// same state tick for tick, proved by --verify-replay with both names shown;
// a copy whose timeline, moves, claim, names or start were changed is refused
// with its reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "replay/network_start.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "replay/start_check.h"
#include "replay/verify.h"
#include "tests/support/network_recording.h"

namespace skorvane::replay {
namespace {

using testing::NetworkRecording;
using testing::NetworkScript;

// Five matches are recorded from scripts, once per process, and shared read-only by the three
// tests through Recorded. The first test takes each recording along the whole path: to text, back
// to a replay, through headless playback with its tick hashes compared, and through VerifyReplay
// on a real file. The second reads only the event list and checks the timing around boxes. The
// third edits copies of one recording and expects the verifier's status and reason. Times in
// events are milliseconds and scripts count ticks of 25 ms, so the code converts between the two.
const NetworkMatch Players{.hostName = "Host A", .guestName = "~guest 2~"};

// Each side pauses and resumes once: the host by P (at 300 in the first
// goal's countdown, held), the guest by its buttons in play.
std::vector<NetworkScript::Pause> Pauses() {
  return {{300, PauseKey{}},
          {340, PauseKey{}},
          {950, ButtonPress{.over = Surface::VisibleRink, .button = Button::Right}},
          {1050, ButtonPress{.over = Surface::VisibleRink, .button = Button::Left}}};
}

enum class Kind : std::uint8_t { Win, Left, TimeUp, LeftInAGoalsBox, LeftInTheResultBox };
// Shared by two scripts and the box timing test: 6 ticks of 25 ms make 150 ms from the scoring
// tick to the answer.
constexpr std::int64_t LeftBoxTicks = 6;

// The first call records all five matches, whichever kind is asked for, and later calls return the
// same objects, so the references stay good between tests. The order of the statics matters: the
// last two work out when to leave from the events of `left` and `win`.
const NetworkRecording& Recorded(Kind kind) {
  // The host wins 7-6; the other cut short at 70 s, at 3-4 or so.
  static const NetworkRecording win =
      testing::RecordNetworkMatch(NetworkScript{.boxTicks = 2, .pauses = Pauses()}, Players);
  static const NetworkRecording left = testing::RecordNetworkMatch(
      NetworkScript{.boxTicks = LeftBoxTicks, .pauses = Pauses(), .leaveAtTick = 2800}, Players);
  static const NetworkRecording timeUp = testing::RecordNetworkMatch(
      NetworkScript{.players = NetworkScript::Players::Keepers, .boxTicks = 2}, Players);
  // Cut short inside a box: three ticks into the first goal's, and a tick
  // before the win's result box closes.
  const auto answer = [](const NetworkRecording& recorded, bool last) {
    const std::vector<Event>& events = recorded.replay.events;
    std::int64_t ms = -1;
    for (const Event& e : events) {
      // While `last` is false, `ms < 0` holds only until the first answer is stored; with `last`
      // true, later answers overwrite it.
      if (Is<BoxAnswered>(e) && (last || ms < 0)) ms = e.ms;
    }
    return ms / 25;
  };
  // The box ticks and pauses must match those of `left`, or the tick taken from there would not
  // fall inside this match's box. With a first answer at 10,000 ms, tick 400, the box opened at
  // 394 and the guest or host leaves at 397.
  static const NetworkRecording inAGoalsBox = testing::RecordNetworkMatch(
      NetworkScript{.boxTicks = LeftBoxTicks,
                    .pauses = Pauses(),
                    .leaveAtTick = answer(left, false) - LeftBoxTicks + 3},
      Players);
  // Same script as `win` up to the leaving, so its last answer is the result box's. That box
  // stands 2 ticks, which puts one tick before the answer inside it.
  static const NetworkRecording inTheResultBox = testing::RecordNetworkMatch(
      NetworkScript{.boxTicks = 2, .pauses = Pauses(), .leaveAtTick = answer(win, true) - 1},
      Players);
  switch (kind) {
    case Kind::Win:
      return win;
    case Kind::Left:
      return left;
    case Kind::TimeUp:
      return timeUp;
    case Kind::LeftInAGoalsBox:
      return inAGoalsBox;
    case Kind::LeftInTheResultBox:
      return inTheResultBox;
  }
  // Every enumerator returns in the switch; this line gives the function a result for a value
  // outside them.
  return win;
}

// Keeps the hashes in one flat list and ignores where matches begin and end, which is enough for a
// replay holding a single match.
class HashList final : public TickHashLog {
 public:
  void MatchBegins() override {}
  void Tick(std::uint64_t hash) override { hashes.push_back(hash); }
  void MatchEnds() override {}
  std::vector<std::uint64_t> hashes;
};

class NetworkReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture out of one another's folders
    // when they run side by side.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("skorvane_network_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  struct Run {
    int status;
    std::string out, err;
  };
  // Runs the verifier on a real file and captures both of its streams. Repeated calls within a
  // test reuse the path, each replacing the text before it.
  Run Verify(const std::string& text) {
    const std::string path = (folder_ / "match.replay").string();
    // Binary mode keeps line ends as written on every platform. The stream is a temporary, so it
    // is flushed and closed at the semicolon, before VerifyReplay opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = VerifyReplay(path, out, err);
    return Run{status, Read(out), Read(err)};
  }
  // Reads a stream from its start and closes it, which also deletes a tmpfile, so a handle can be
  // passed here only once. The rewind is needed twice over: the position stands after what was
  // written, and C requires a repositioning between writing and reading. `c` is an int so that a
  // 0xFF byte is not taken for EOF.
  static std::string Read(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  }

  std::filesystem::path folder_;
};

TEST_F(NetworkReplayTest, EachEndIsWrittenReadBackPlayedTickForTickAndProved) {
  struct Case {
    const char* what;
    Kind kind;
    MatchEnd end;
    const char* endWord;
    bool inABox;  // the recording ends with a box open
  };
  const Case cases[] = {
      {"a win", Kind::Win, MatchEnd::Win, "win", false},
      {"left in play", Kind::Left, MatchEnd::Left, "left", false},
      {"the time up", Kind::TimeUp, MatchEnd::TimeUp, "timeup", false},
      // The score as it stands inside the box: the goal not yet counted.
      {"left in a goal's box", Kind::LeftInAGoalsBox, MatchEnd::Left, "left", true},
      // The rules told the win as its box opened.
      {"left in the win's box", Kind::LeftInTheResultBox, MatchEnd::Win, "win", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NetworkRecording& recorded = Recorded(c.kind);
    const Replay& replay = recorded.replay;
    // A failed ASSERT leaves the whole test, so the cases after it do not run.
    ASSERT_EQ(replay.claim.end, c.end);
    EXPECT_EQ(recorded.leftInABox, c.inABox);
    // The keepers' script has no pauses, and a match left early can end before some of its own.
    if (c.kind == Kind::Win || c.kind == Kind::Left) {
      EXPECT_EQ(recorded.pausesThatSwitched, 4);
    }
    // What the rules left after BeginTwoPlayer is the network start.
    EXPECT_FALSE(CheckStart(replay).has_value());
    const std::string text = WriteReplayText(replay);
    EXPECT_TRUE(
        text.starts_with("skorvane-replay 3\nnetwork \"Host A\" \"~guest 2~\"\n"
                         "seed 1 drawn 0\nrecord 0 \"NO RECORD\"\n"))
        << text.substr(0, 200);
    // The line breaks on both sides make this match a whole line, not the tail of a longer time.
    EXPECT_NE(text.find("\n0 start\n"), std::string::npos);
    EXPECT_NE(text.find(" friendmove rink "), std::string::npos);
    EXPECT_NE(text.find("\nend " + std::string(c.endWord) + " "), std::string::npos);

    // The session's way to begin one gives the very same file.
    Replay begun = NetworkReplay(Players);
    // With events and claim copied over, only what NetworkReplay set up itself can make the two
    // texts differ.
    begun.events = replay.events;
    begun.claim = replay.claim;
    EXPECT_EQ(WriteReplayText(begun), text);

    const ReadResult read = ReadReplayText(text);
    ASSERT_TRUE(read.ok) << read.error;
    // Writing the replay again shows a value that the reader dropped or altered, without comparing
    // field by field.
    EXPECT_EQ(WriteReplayText(read.replay), text);
    EXPECT_EQ(read.replay.network, replay.network);
    EXPECT_EQ(read.replay.version, FormatVersion);

    HashList played;
    const PlaybackResult result = PlayHeadless(read.replay, &played);
    EXPECT_EQ(result.status, PlaybackResult::Status::Played) << result.problem;
    EXPECT_EQ(result.outcome, replay.claim);
    // Comparing whole lists also fails on a tick too many or too few, not just on a differing
    // state.
    EXPECT_EQ(played.hashes, recorded.tickHashes) << "the playback leaves the recorded match";

    const Run run = Verify(text);
    EXPECT_EQ(run.status, VerifiedStatus) << run.out << run.err;
    EXPECT_TRUE(
        run.out.starts_with("a match between two players:\n  host Host A (the first "
                            "score)\n  guest ~guest 2~ (the second score)\n"))
        << run.out;
    EXPECT_NE(run.out.find("  ended by " + std::string(c.endWord) + "\n"), std::string::npos);
    EXPECT_TRUE(
        run.out.ends_with("PROVED: played through the rules, the match ends as the "
                          "file claims\n"))
        << run.out;
  }
}

// A goal's box stands open for its ticks from the tick that scored it to its
// answer, the simulation's calls dropped meanwhile: after the answer the
// ticks go on at the next tick. The playback (above) follows it.
TEST_F(NetworkReplayTest, AGoalsBoxStandsOpenForTicksWithTheSimulationsCallsDropped) {
  const std::vector<Event>& events = Recorded(Kind::Left).replay.events;
  int answers = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!Is<BoxAnswered>(events[i])) continue;
    ++answers;
    // Walks back from the answer to the nearest simulation tick, the one that scored, which ends
    // at `opened - 1`. For an answer at 10,000 ms that tick must stand at 9,850.
    std::size_t opened = i;
    while (opened > 0 && !Is<SimulationTick>(events[opened - 1])) --opened;
    ASSERT_GT(opened, 0u);
    EXPECT_EQ(events[opened - 1].ms, events[i].ms - LeftBoxTicks * 25) << "answer " << answers;
    // The walk has already ruled out simulation ticks; this shows that no move, button or command
    // lies in between either.
    for (std::size_t j = opened; j < i; ++j)
      EXPECT_TRUE(Is<CountdownTick>(events[j]) || Is<ClockTick>(events[j])) << j;
    // Other calls may come between the answer and the next tick, so they are passed over. This
    // recording is left in play, so a tick is expected after its last answer too.
    std::size_t next = i + 1;
    while (next < events.size() && !Is<SimulationTick>(events[next])) ++next;
    ASSERT_LT(next, events.size());
    EXPECT_EQ(events[next].ms, events[i].ms + 25) << "answer " << answers;
  }
  // Without a minimum the loop would pass on a recording with no boxes at all.
  EXPECT_GE(answers, 4);
}

// Where the start, the first call, the timeline, the moves or the claim of a
// true recording are changed, or a name broken, the copy is refused.
TEST_F(NetworkReplayTest, ATamperedCopyIsRefusedWithItsReason) {
  const Replay& truth = Recorded(Kind::Left).replay;
  // Finds the index of the first matching event at or after `fromMs`. The indices refer to
  // `truth`, and hold for a copy until something is inserted or erased before them.
  const auto first = [&truth](const std::function<bool(const Event&)>& pick,
                              std::int64_t fromMs = 5000) {
    for (std::size_t i = 0; i < truth.events.size(); ++i) {
      if (truth.events[i].ms >= fromMs && pick(truth.events[i])) return i;
    }
    // ASSERT macros need a function returning void, so the failure is noted here and the lambda
    // still returns an index.
    ADD_FAILURE() << "no such event";
    // Spelled as std::size_t because both returns must deduce the same type; a plain 0 would be an
    // int.
    return std::size_t{0};
  };
  const std::size_t countdown = first(Is<CountdownTick>);
  const std::size_t clock = first(Is<ClockTick>);
  const std::size_t tick = first(Is<SimulationTick>, 20000);
  // Events take one line each, so event i stands at `line + i`; the expected reasons below are
  // built on that.
  const std::size_t line = EventLine(truth, 0);  // the first event's

  struct Case {
    const char* what;
    std::function<void(Replay&)> change;
    int status;
    // Looked for as a part of the output, so it may stop short where the rest cannot be worked out
    // beforehand, such as the line at which changed moves stop fitting.
    std::string reason;
  };
  const Case cases[] = {
      {"a countdown call moved a tick earlier",
       [&](Replay& r) {
         Event call = r.events[countdown];
         r.events.erase(r.events.begin() + static_cast<long>(countdown));
         call.ms -= 25;
         // Puts the call after the events at its new time or earlier, so the file stays in time
         // order and the countdown's due time is what refuses it.
         std::size_t at = countdown;
         while (at > 0 && r.events[at - 1].ms > call.ms) --at;
         r.events.insert(r.events.begin() + static_cast<long>(at), call);
       },
       NotVerifiedStatus,
       "a countdown call at " + std::to_string(truth.events[countdown].ms - 25) +
           " ms, where the countdown falls due at " + std::to_string(truth.events[countdown].ms) +
           " ms"},
      {"a tick missing",
       [&](Replay& r) { r.events.erase(r.events.begin() + static_cast<long>(tick)); },
       NotVerifiedStatus,
       "line " + std::to_string(line + tick) +
           ": a tick is missing: the simulation timer fell due at " +
           std::to_string(truth.events[tick].ms) + " ms, before any other input"},
      {"a clock call twice",
       [&](Replay& r) {
         // vector::insert accepts an element of the same vector. The second of the pair lands on
         // `clock + 1`, when the clock is next due 1000 ms later.
         r.events.insert(r.events.begin() + static_cast<long>(clock), r.events[clock]);
       },
       NotVerifiedStatus,
       "line " + std::to_string(line + clock + 1) + ": a clock call at " +
           std::to_string(truth.events[clock].ms) + " ms, where the clock falls due at " +
           std::to_string(truth.events[clock].ms + 1000) + " ms"},
      {"the guest's moves changed",
       [](Replay& r) {
         for (Event& e : r.events) {
           // get_if gives null for the other kinds of input, so only the guest's moves after 10 s
           // change.
           if (auto* move = std::get_if<FriendPointerMove>(&e.input); move && e.ms > 10'000)
             move->move.x = 30;
         }
       },
       // The goals fall elsewhere, and the recorded boxes no longer fit.
       NotVerifiedStatus, "NOT PROVED: the replay does not fit the rules at line "},
      {"a score claimed", [](Replay& r) { ++r.claim.playerScore; }, NotVerifiedStatus,
       "NOT PROVED: the match does not end as the file claims"},
      {"a time up claimed", [](Replay& r) { r.claim.end = MatchEnd::TimeUp; }, NotVerifiedStatus,
       "NOT PROVED: the match does not end as the file claims"},
      {"a name too long", [](Replay& r) { r.network->guestName = std::string(21, 'g'); },
       UnreadableStatus,
       "line 2: the guest's name 'ggggggggggggggggggggg' is not 1 to 20 printable ASCII"},
      {"a name with a line break", [](Replay& r) { r.network->hostName = "A\nPROVED"; },
       UnreadableStatus, "line 2: the host's name 'A\\x0APROVED' is not 1 to 20"},
      {"a name all spaces", [](Replay& r) { r.network->hostName = "   "; }, UnreadableStatus,
       "line 2: the host's name '   ' is not"},
      {"a number drawn", [](Replay& r) { r.start.random.drawn = 1; }, NotVerifiedStatus,
       "line 3: not the network start"},
      {"a record kept", [](Replay& r) { r.start.records[2] = "7-0  2:59"; }, NotVerifiedStatus,
       "line 6: not the network start"},
      {"the guest's mallet moved", [](Replay& r) { r.start.model.mallets[1].X += 1; },
       NotVerifiedStatus, "line 12: not the network start"},
      {"the opponent's memory kept", [](Replay& r) { r.start.intent.TargetX = 100; },
       NotVerifiedStatus, "line 14: not the network start"},
      {"the serve toward the guest", [](Replay& r) { r.start.match.LastScorer = Goal::ForPlayer; },
       NotVerifiedStatus, "line 15: not the network start"},
      {"the time up's clock", [](Replay& r) { r.start.timeLeft = "0:00"; }, NotVerifiedStatus,
       "line 16: not the network start"},
      {"a press for the Start",
       [](Replay& r) { r.events[0].input = ButtonPress{.over = Surface::VisibleRink}; },
       NotVerifiedStatus,
       "line " + std::to_string(line) + ": a match between two players begins with 'start'"},
      {"a second Start", [&](Replay& r) { r.events[tick + 1].input = StartCommand{}; },
       NotVerifiedStatus,
       "line " + std::to_string(line + tick + 1) + ": a second Start in a match between two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case keeps changes from piling up and leaves the shared recording, and the
    // indices taken from it, as they were.
    Replay changed = truth;
    c.change(changed);
    const Run run = Verify(WriteReplayText(changed));
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    // The two streams are joined because the test does not depend on which one carries the reason.
    EXPECT_NE((run.out + run.err).find(c.reason), std::string::npos) << run.out << run.err;
    // The line break tells a verdict line from "NOT PROVED". It also catches the host name
    // "A\nPROVED" being printed raw, which would put a false verdict on a line of its own.
    EXPECT_EQ(run.out.find("\nPROVED"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace skorvane::replay

// The replay file: what is written reads back the same, to the bit; a file
// that is damaged, cut short, foreign, newer or empty is refused with a
// reason that names the line.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "replay/replay_text.h"

namespace skorvane::replay {
namespace {

// Builds a match against the computer that fills its fields with values hard to carry through
// text. It names no players, so its text has no names' line. Each call returns a fresh value, so a
// test may change its own copy.
Replay Sample() {
  Replay r;
  // The last value, VY, is the smallest positive float. A writer with too few digits, or a reader
  // that flushes tiny values to 0, would lose it.
  r.start.model.puck = {120.5f, 0.1f, -266.666672f, std::numeric_limits<float>::denorm_min()};
  // Seven different values, so a reader that mixed up two fields would give another text when the
  // replay is written again.
  r.start.model.mallets[0] = {1, 2, 3, 4, 5, 6, 7};
  // VX is minus zero, VY is tiny and Speed lies near the top of the float range; the first test
  // looks at the sign and the speed by themselves.
  r.start.model.mallets[1] = {120, 40, 119.5f, 41.25f, -0.0f, 1e-30f, 3.4e38f};
  r.start.model.target = {15, 385};
  r.start.intent = {.TargetX = -7,
                    .TargetY = 133,
                    .Moving = true,
                    .Fast = false,
                    .StrikeReady = true,
                    .ReadyOnArrival = false};
  r.start.match.Level = 4;
  r.start.match.LastScorer = Goal::ForOpponent;
  r.start.match.MatchSeconds = 180;
  r.start.timeLeft = "3:00";
  // A quote, a backslash and a tab must all be escaped to stay inside one quoted text on one line.
  // Record 5 does the same for characters beyond ASCII.
  r.start.records[2] = "7-1  2:03 \"Q\" \\ \t end";
  r.start.records[5] = "7-0  0:59 名前";
  // The seed is the largest 64-bit unsigned value, 2^64 - 1, so reading it through a signed or
  // floating type would show.
  r.start.random = {18446744073709551615ull, 1234};
  r.claim = {.end = MatchEnd::Win,
             .playerScore = 7,
             .opponentScore = 3,
             .timeLeft = "1:23",
             .record = "7-3  1:23 Mika"};
  const MatchInput plain[] = {StartCommand{},   SimulationTick{}, CountdownTick{}, ClockTick{},
                              RecordsCommand{}, BoxAnswered{},    HelpCommand{},   AboutCommand{},
                              TimeLeftClick{},  PauseKey{},       PauseRequest{}};
  std::int64_t ms = 0;
  // The time is raised before it is stored, so the eleven events stand at 25, 50 and so on to 275
  // ms. StartCommand comes first, which makes the first event's line "25 start".
  for (const MatchInput& k : plain) r.events.push_back(Event{.ms = ms += 25, .input = k});
  // Same time as the event before it, 275 ms: times may repeat, they only may not go back.
  r.events.push_back(Event{.ms = ms,
                           .input = PointerMove{.over = Surface::SidePanel,
                                                .x = 100.25f,
                                                .y = -3.5f,
                                                .rink = {40, 16},
                                                .panel = {0, 0}}});
  r.events.push_back(
      Event{.ms = ms, .input = ButtonPress{.over = Surface::BackBuffer, .button = Button::Middle}});
  r.events.push_back(Event{.ms = ms + 1, .input = LevelCommand{5}});
  r.events.push_back(Event{.ms = ms + 2, .input = NameTyped{"Mika"}});
  // An empty name is still an event of its own and has to come back as an empty text, not vanish.
  r.events.push_back(Event{.ms = ms + 2, .input = NameTyped{""}});
  return r;
}

// Splits a text into its lines without their line feeds, so that index n holds what the reader
// calls line n + 1. Each line, the last included, must end in a line feed, as the written replay's
// "done" does. An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The inverse of Lines: puts a line feed after each line, the last one too.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

TEST(ReplayText, WhatIsWrittenReadsBackTheSameToTheBit) {
  const Replay r = Sample();
  const std::string text = WriteReplayText(r);
  const ReadResult read = ReadReplayText(text);
  ASSERT_TRUE(read.ok) << read.error;
  // Writing the read replay again compares all that the text holds at once. The checks after it
  // look at the values themselves, since a loss in the writer would be the same in both texts.
  EXPECT_EQ(WriteReplayText(read.replay), text);
  const Replay& back = read.replay;
  // Compares the bits, because float equality would not tell apart two values that differ only in
  // the sign of zero.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back.start.model.puck.VY),
            std::bit_cast<std::uint32_t>(r.start.model.puck.VY));
  // Minus zero equals zero under ==, so only the sign bit shows whether it was kept.
  EXPECT_TRUE(std::signbit(back.start.model.mallets[1].VX));
  EXPECT_EQ(back.start.model.mallets[1].Speed, 3.4e38f);
  EXPECT_EQ(back.start.records[2], r.start.records[2]);
  EXPECT_EQ(back.start.records[5], r.start.records[5]);
  EXPECT_EQ(back.start.random.seed, r.start.random.seed);
  EXPECT_EQ(back.claim, r.claim);
  ASSERT_EQ(back.events.size(), r.events.size());
  // The eleven plain events take places 0 to 10; the pointer move is 11, the press 12, the level
  // 13 and the two names 14 and 15.
  EXPECT_EQ(std::get<NameTyped>(back.events[14].input).name, "Mika");
  EXPECT_EQ(std::get<NameTyped>(back.events[15].input).name, "");
  EXPECT_EQ(std::get<PointerMove>(back.events[11].input).x, 100.25f);
  EXPECT_EQ(std::get<PointerMove>(back.events[11].input).over, Surface::SidePanel);
  EXPECT_EQ(std::get<ButtonPress>(back.events[12].input).button, Button::Middle);
}

// Each kind of input has its one line in the file, as every replay already
// kept writes it; read back, the line gives the same input.
TEST(ReplayText, EachKindOfInputIsWrittenAsItsOwnLineAndReadBack) {
  struct Case {
    MatchInput input;
    const char* line;
  };
  // The leading 7 is the event's time. 0.1f is written with nine significant digits, enough to
  // give back the same float, and a panel left unset is written as 0 0.
  const Case cases[] = {
      {SimulationTick{}, "7 tick"},
      {CountdownTick{}, "7 countdown"},
      {ClockTick{}, "7 clock"},
      {PointerMove{.over = Surface::SidePanel, .x = 0.1f, .y = -3.5f, .rink = {40, 16}},
       "7 move panel 0.100000001 -3.5 40 16 0 0"},
      {ButtonPress{.over = Surface::VisibleRink, .button = Button::Right}, "7 press rink 2"},
      {StartCommand{}, "7 start"},
      {LevelCommand{-2}, "7 level -2"},
      {RecordsCommand{}, "7 records"},
      {HelpCommand{}, "7 help"},
      {AboutCommand{}, "7 about"},
      {TimeLeftClick{}, "7 timeclick"},
      {PauseKey{}, "7 togglepause"},
      {PauseRequest{}, "7 pause"},
      {BoxAnswered{}, "7 answer"},
      {NameTyped{"A \"b\"\n"}, "7 name \"A \\\"b\\\"\\n\""},
      {FriendPointerMove{PointerMove{
           .over = Surface::SidePanel, .x = 239.5f, .y = 0.25f, .rink = {52, 30}, .panel = {2, 1}}},
       "7 friendmove panel 239.5 0.25 52 30 2 1"},
  };
  // One flag for each alternative of MatchInput, sized from the variant itself. A kind added to
  // the variant without a case here leaves its flag false and fails the loop at the end.
  std::vector<bool> covered(std::variant_size_v<MatchInput>, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    covered[c.input.index()] = true;
    Replay r = Sample();
    if (std::holds_alternative<FriendPointerMove>(c.input)) {
      // A friend's move stands only in a match between two players.
      r.network = NetworkMatch{.hostName = "H", .guestName = "G"};
      // The sample claims a record, and the reader refuses a record in a match between two
      // players, so it has to go before the text is written.
      r.claim.record.reset();
    }
    r.events = {Event{.ms = 7, .input = c.input}};
    const std::string text = WriteReplayText(r);
    // The line feed in front makes the match start at the line's first character, and "done" right
    // behind it shows that the event took exactly one line.
    EXPECT_NE(text.find(std::string("\n") + c.line + "\ndone\n"), std::string::npos) << text;
    const ReadResult read = ReadReplayText(text);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.replay.events.size(), 1u);
    EXPECT_EQ(read.replay.events[0].input.index(), c.input.index());
    // The index above proves only the kind of input; the equal text proves that its values came
    // back too.
    EXPECT_EQ(WriteReplayText(read.replay), text);
  }
  for (std::size_t kind = 0; kind < covered.size(); ++kind)
    EXPECT_TRUE(covered[kind]) << "kind " << kind << " has no line here";
}

TEST(ReplayText, AFileCutShortAtAnyLineOrInsideOneIsRefused) {
  const std::string text = WriteReplayText(Sample());
  const std::vector<std::string> lines = Lines(text);
  // Starts from one kept line, since none would be an empty file, which has a reason of its own.
  // The last round drops only "done", so even a file with all its events is refused without it.
  for (std::size_t kept = 1; kept < lines.size(); ++kept) {
    const std::vector<std::string> head(lines.begin(), lines.begin() + static_cast<long>(kept));
    const std::string cut = Joined(head);
    SCOPED_TRACE("cut after line " + std::to_string(kept) + ": " + lines[kept]);
    const ReadResult read = ReadReplayText(cut);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("ends before"), std::string::npos) << read.error;
    // Cut in the middle of the next line instead.
    const ReadResult midway = ReadReplayText(cut + lines[kept].substr(0, lines[kept].size() / 2));
    // No reason is asked for here: half a line may be refused for what it says rather than for
    // where the file ends.
    EXPECT_FALSE(midway.ok);
  }
}

TEST(ReplayText, DamagedForeignNewerAndEmptyFilesAreRefusedWithTheirReason) {
  const std::vector<std::string> good = Lines(WriteReplayText(Sample()));
  auto with = [&good](std::size_t line, std::string replacement) {
    std::vector<std::string> lines = good;
    lines[line] = std::move(replacement);
    return Joined(lines);
  };
  // Before the events come the version, the seed, six records, the puck, two mallets, the target,
  // the intent, the match, the time left, the end, the new record and the count of events: 18
  // lines.
  const std::size_t firstEvent = 18;  // from 0: line 19
  // Stops the test if the layout has shifted, as the indexes below would then damage other lines
  // than their cases mean.
  ASSERT_EQ(good[firstEvent - 2].rfind("newrecord", 0), 0u);
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // A replaced event keeps its own time, such as 275 for the move, so that the order of times is
  // not what gets refused. The sample has 16 events: with a count of 15 the reader wants "done"
  // where the sixteenth stands, and with 17 it meets "done" one event early.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"foreign", "[RECORDS]\nLEVEL0=NO RECORD\n", "not a Skorvane! replay"},
      {"newer version", with(0, "skorvane-replay 4"),
       "line 1: a newer replay (version 4); this game reads version 3"},
      {"version zero", with(0, "skorvane-replay 0"), "line 1: number out of range"},
      {"bad number", with(8, "puck 120 abc 0 0"), "line 9: bad number 'abc'"},
      {"a number with junk", with(8, "puck 120 1.5x 0 0"), "line 9: bad number '1.5x'"},
      {"not finite", with(8, "puck 120 inf 0 0"), "line 9: bad number 'inf'"},
      {"too few values", with(11, "target 15"), "line 12: 'target' takes 2 values, not 1"},
      {"records out of order", with(2, good[3]), "line 3: the records come in level order"},
      {"a record unquoted", with(2, "record 0 NO"), "line 3: expected a quoted text, found 'NO'"},
      {"a text unclosed", with(2, "record 0 \"NO RECORD"), "without its closing quote"},
      {"a bad escape", with(2, "record 0 \"NO\\q\""), "a bad escape"},
      {"a flag not 0 or 1", with(12, "intent -7 133 2 0 1 0"), "line 13: number out of range: 2"},
      {"a level out of range", with(13, "match 6 0 1 0 0 180 0 0"), "number out of range: 6"},
      {"an unknown end", with(15, "end draw 7 3 \"1:23\""), "an unknown end 'draw'"},
      {"an unknown event", with(firstEvent, "25 jump"), "line 19: an unknown event 'jump'"},
      {"an event without time", with(firstEvent, "start"), "an event needs its time"},
      {"an event with a value too many", with(firstEvent, "25 start 1"), "'start' takes 0 values"},
      {"an unknown surface", with(firstEvent + 11, "275 move wall 1 2 40 16 0 0"),
       "an unknown surface 'wall'"},
      {"an unknown button", with(firstEvent + 12, "275 press rink 3"), "an unknown button"},
      {"time going back", with(firstEvent + 1, "10 tick"), "line 20: the time goes back"},
      {"more events than counted", with(firstEvent - 1, "events 15"), "expected 'done'"},
      {"fewer events than counted", with(firstEvent - 1, "events 17"),
       "'done' after 16 of the 17 events"},
      {"more after done", WriteReplayText(Sample()) + "25 tick\n", "more after 'done'"},
      {"a random place too far", with(1, "seed 1 drawn 99999999999"), "too many numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult read = ReadReplayText(c.text);
    EXPECT_FALSE(read.ok);
    // The reason needs to be only a part of the message, so a case can leave out the line number.
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
}

// A match between two players: its names' line after the version, read
// back as written, and held to its rules where a match against the computer
// is not; files of the versions before keep reading as they did.
TEST(ReplayText, AMatchBetweenTwoPlayersNamesItsPlayersAndKeepsToItsRules) {
  Replay network = Sample();
  network.network = NetworkMatch{.hostName = "Mika \\ \"Q\"", .guestName = "~"};
  // Replaces the sample's claim whole: its record would be refused in a match between two players,
  // and Left is an end that only such a match can have.
  network.claim = {.end = MatchEnd::Left,
                   .playerScore = 3,
                   .opponentScore = 4,
                   .timeLeft = "1:02",
                   .record = std::nullopt};
  // At 400 ms it follows the sample's last event, at 277, so the times still do not go back.
  network.events.push_back(
      Event{.ms = 400, .input = FriendPointerMove{PointerMove{.x = 12.5f, .y = 300}}});
  const std::string text = WriteReplayText(network);
  // The names push each later line down by one against the sample: the end stands at index 16 here
  // and at 15 there.
  ASSERT_TRUE(text.starts_with("skorvane-replay 3\nnetwork \"Mika \\\\ \\\"Q\\\"\" \"~\"\nseed "))
      << text.substr(0, 80);
  // The count of events follows the end directly, because a claim without a record writes no line
  // for it.
  EXPECT_NE(text.find("\nend left 3 4 \"1:02\"\nevents "), std::string::npos);
  const ReadResult read = ReadReplayText(text);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.replay.network, network.network);
  EXPECT_EQ(read.replay.claim, network.claim);
  EXPECT_EQ(WriteReplayText(read.replay), text);

  const std::vector<std::string> lines = Lines(text);
  const std::vector<std::string> single = Lines(WriteReplayText(Sample()));
  // The lines are taken by value, so an edit leaves the caller's vector as it was and both texts
  // can serve many cases.
  auto with = [](std::vector<std::string> lines, std::size_t line, std::string replacement) {
    lines[line] = std::move(replacement);
    return Joined(lines);
  };
  auto without = [](std::vector<std::string> lines, std::size_t line) {
    lines.erase(lines.begin() + static_cast<long>(line));
    return Joined(lines);
  };
  auto inserted = [](std::vector<std::string> lines, std::size_t line, std::string added) {
    lines.insert(lines.begin() + static_cast<long>(line), std::move(added));
    return Joined(lines);
  };
  // In place of the sample's first event, at its time.
  const std::string friendMove = "25 friendmove rink 12.5 300 0 0 0 0";
  const std::size_t firstEvent = 18;  // from 0, in the single-player sample
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  // empty: it reads
  };
  const Case cases[] = {
      {"the names in a version 2 file", with(lines, 0, "skorvane-replay 2"),
       "line 2: a match between two players in a version 2 replay (they come from version 3)"},
      {"one name only", with(lines, 1, "network \"A\""), "line 2: 'network' takes 2 values, not 1"},
      {"a name unquoted", with(lines, 1, "network A \"B\""),
       "line 2: expected a quoted text, found 'A'"},
      {"a name empty", with(lines, 1, "network \"\" \"B\""), "line 2: the host's name '' is not"},
      {"a name of 21", with(lines, 1, "network \"A\" \"123456789012345678901\""),
       "the guest's name '123456789012345678901' is not 1 to 20 printable ASCII characters"},
      {"a name of 20", with(lines, 1, "network \"A\" \"12345678901234567890\""), ""},
      {"a name with a tab", with(lines, 1, "network \"A\\tB\" \"C\""),
       "the host's name 'A\\x09B' is not"},
      {"a name beyond ASCII", with(lines, 1, "network \"A\" \"Zo\xC3\xAB\""), "the guest's name"},
      {"a match cut by Start", with(lines, 16, "end start 3 4 \"1:02\""),
       "line 17: a match between two players does not end by 'start'"},
      {"a match cut by Level", with(lines, 16, "end level 3 4 \"1:02\""),
       "does not end by 'level'"},
      {"a record set", inserted(lines, 17, "newrecord \"7-3  1:23\""),
       "line 18: a match between two players sets no record"},
      {"a player left a match against the computer", with(single, 15, "end left 7 3 \"1:23\""),
       "line 16: only a match between two players ends by 'left'"},
      {"a friend's move against the computer", with(single, firstEvent, friendMove),
       "line 19: a friend's pointer move in a match against the computer"},
      {"a friend's move in version 1",
       with(Lines(with(single, firstEvent, friendMove)), 0, "skorvane-replay 1"),
       "line 19: a friend's pointer move in a match against the computer"},
      {"a friend's move in version 2, whose recorder kept one",
       with(Lines(with(single, firstEvent, friendMove)), 0, "skorvane-replay 2"), ""},
      {"the names in a version 3 file without them", without(lines, 1),
       "line 16: only a match between two players ends by 'left'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult r = ReadReplayText(c.text);
    // These cases must read, and have no error to search.
    if (*c.reason == '\0') {
      EXPECT_TRUE(r.ok) << r.error;
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

TEST(ReplayText, LinesEndedByCarriageReturnsReadAsTheirOwn) {
  std::string text;
  for (const std::string& line : Lines(WriteReplayText(Sample()))) text += line + "\r\n";
  const ReadResult read = ReadReplayText(text);
  ASSERT_TRUE(read.ok) << read.error;
  // The text written again has plain line feeds and equals the sample's, so no carriage return has
  // slipped into a value at the end of a line.
  EXPECT_EQ(WriteReplayText(read.replay), WriteReplayText(Sample()));
}

}  // namespace
}  // namespace skorvane::replay

// The match history: every finished match under its own name, the newest N
// kept beside the records' (which the limit never takes), each summed up from
// its lines before the events, and a file that is no replay listed as such.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "records/file_access.h"
#include "replay/replay_history.h"
#include "replay/replay_shelf.h"
#include "replay/replay_text.h"

#include <memory>

namespace skorvane::replay {
namespace {

namespace fs = std::filesystem;

// Runs a replay shelf on a fresh temporary folder and checks the history it keeps there: names,
// order, limit, removal and the summary of each entry. The base fixture supplies the folder,
// sample replays and a settable time; the derived one opens a shelf whose clock reads that time.
// Tests keep matches through the shelf or write raw bytes into its "replays" folder, then compare
// what the history lists with what is on disk. Setup must run from base to derived, since the
// shelf needs the folder's path. The last two tests need no folder and check the parsing of names
// and of the limit's setting.
class ReplayHistoryTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep parallel runs apart. A parameterized test's name
  // contains a slash, so the path can be nested, which is why the whole chain of folders is
  // created.
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("skorvane_history_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Seven goals make a win at 7-3, any other number a defeat with seven against. Tests can
  // therefore use scores below seven as labels to tell matches apart, and pass `record` only for a
  // match that set one.
  static Replay Match(int level, int goalsFor, std::optional<std::string> record = std::nullopt) {
    Replay r;
    r.start.match.Level = static_cast<std::int16_t>(level);
    r.start.timeLeft = "3:00";
    r.claim = {.end = goalsFor == 7 ? MatchEnd::Win : MatchEnd::Defeat,
               .playerScore = goalsFor,
               .opponentScore = goalsFor == 7 ? 3 : 7,
               .timeLeft = "1:15",
               .record = std::move(record)};
    r.events.push_back(Event{.input = ButtonPress{.button = Button::Left}});
    return r;
  }

  // The "replays" folder must already exist, because opening the stream does not create it: keep a
  // match first or make the folder by hand. A failed write is not reported here.
  void WriteEntry(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / "replays" / name, std::ios::binary) << bytes;
  }

  fs::path folder_;
  PosixFileAccess files_;
  // KeepNext steps the clock before it keeps, so the first match kept through it is stamped
  // 12:00:01 and 12:00:00 stays free for a file written by hand.
  HistoryStamp now_{.year = 2027, .month = 1, .day = 3, .hour = 12, .minute = 0, .second = 0};
};

// A shelf on the folder whose clock is the test's.
class HistoryShelf : public ReplayHistoryTest {
 protected:
  void SetUp() override {
    ReplayHistoryTest::SetUp();
    shelf_ = std::make_unique<ReplayShelf>(folder_.string(), files_);
    // The clock looks at `now_` whenever it is called, so a test moves time by changing that
    // field, even after the shelf is made.
    shelf_->SetClock([this] { return now_; });
  }
  // Keeps `replay` a second after the one before.
  void KeepNext(const Replay& replay) {
    // Nothing carries into the minutes, so a test must stay within one minute of calls.
    ++now_.second;
    shelf_->Keep(replay);
  }
  // Scores come in the order of the list, so one comparison checks both which matches survive and
  // how they are sorted.
  std::vector<int> ScoresListed() {
    std::vector<int> scores;
    for (const HistoryEntry& e : shelf_->History().List()) scores.push_back(e.claim.playerScore);
    return scores;
  }
  std::unique_ptr<ReplayShelf> shelf_;
};

TEST_F(HistoryShelf, KeepsEveryMatchUnderItsOwnNameBesideTheLastAndTheRecords) {
  KeepNext(Match(1, 2));
  KeepNext(Match(1, 7, "7-3  1:15 A"));
  const std::vector<HistoryEntry> list = shelf_->History().List();
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[0].name, "20270103-120002-1.replay");
  EXPECT_EQ(list[1].name, "20270103-120001-1.replay");
  // The entry is the file the last match's and the record's are, byte for byte.
  std::string last, record, entry;
  ASSERT_EQ(files_.ReadWhole(shelf_->LastPath(), MaxReplayBytes, last), ReadStatus::Read);
  ASSERT_EQ(files_.ReadWhole(shelf_->RecordPath(1), MaxReplayBytes, record), ReadStatus::Read);
  ASSERT_EQ(files_.ReadWhole(list[0].path, MaxReplayBytes, entry), ReadStatus::Read);
  EXPECT_EQ(entry, last);
  EXPECT_EQ(entry, record);
  // Both matches are of level 1, but only the second carries a record, so the first must not be
  // marked merely for sharing the level.
  EXPECT_TRUE(list[0].standingRecord);
  EXPECT_FALSE(list[1].standingRecord);
}

// The scores label the matches. After the loop there are seven: 1, the record 7, then 2 to 6. With
// a limit of three, 6, 5 and 4 stay as the newest, 1, 2 and 3 go, and the older 7 stays as a
// standing record outside the count.
TEST_F(HistoryShelf, TheLimitTakesTheOldestAndNeverAStandingRecord) {
  shelf_->History().SetKeep(3);
  KeepNext(Match(2, 1));
  KeepNext(Match(2, 7, "7-3  1:15 A"));  // the record, standing
  for (int score = 2; score <= 6; ++score) KeepNext(Match(2, score));
  // The three newest, and the record beside them.
  EXPECT_EQ(ScoresListed(), (std::vector<int>{6, 5, 4, 7}));
  // A record beaten is an ordinary match from then on, and the limit takes
  // it; the new record does not count toward the three.
  KeepNext(Match(2, 7, "7-1  1:15 B"));
  // This 7 is another file than the one before. The beaten 7 is now the fourth ordinary match,
  // older than 4, 5 and 6, so it is the one dropped; the record's text below tells the two apart.
  EXPECT_EQ(ScoresListed(), (std::vector<int>{7, 6, 5, 4}));
  const std::vector<HistoryEntry> list = shelf_->History().List();
  EXPECT_TRUE(list[0].standingRecord);
  EXPECT_EQ(list[0].claim.record, "7-1  1:15 B");
  // The records' and the last match's files are never the limit's.
  EXPECT_TRUE(fs::exists(shelf_->RecordPath(2)));
  EXPECT_TRUE(fs::exists(shelf_->LastPath()));
}

TEST_F(HistoryShelf, ALimitOfNoneKeepsNoHistoryAndTheLastMatchAsBefore) {
  shelf_->History().SetKeep(0);
  KeepNext(Match(0, 3));
  EXPECT_TRUE(shelf_->History().List().empty());
  EXPECT_TRUE(shelf_->Load(shelf_->LastPath()).ok);
}

// The clock stands still in the loop, so only the number can separate the names. Taking the score
// modulo 7 turns 7 to 10 into 0 to 3, so that no match becomes a win.
TEST_F(HistoryShelf, MatchesWithinOneSecondTakeTheNextNumberAndListNewestFirst) {
  // Eleven in one second: "-10" and "-11" sort after "-9" by number, not by letters.
  for (int score = 0; score <= 10; ++score) shelf_->Keep(Match(0, score % 7));
  const std::vector<HistoryEntry> list = shelf_->History().List();
  ASSERT_EQ(list.size(), 11U);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The newest has the highest number: index 0 is number 11 and index 10 is number 1.
    EXPECT_EQ(list[i].number, 11 - i);
    EXPECT_EQ(list[i].name, HistoryName(now_, static_cast<std::uint32_t>(11 - i)));
  }
  // A later second lists first, an earlier day last, whatever the numbers.
  now_.second = 30;
  // Numbers start again at 1 in a new second, so this "-1" must be listed above the "-11" of an
  // earlier one.
  shelf_->Keep(Match(0, 6));
  // The clock goes back, so the match kept last carries the oldest stamp. It must come last: the
  // stamp decides the order, not the order of writing.
  now_ = {.year = 2026, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59};
  shelf_->Keep(Match(0, 5));
  const std::vector<HistoryEntry> again = shelf_->History().List();
  EXPECT_EQ(again.front().name, "20270103-120030-1.replay");
  EXPECT_EQ(again.back().name, "20261231-235959-1.replay");
}

TEST_F(HistoryShelf, RemoveRefusesAStandingRecordAndAnythingNotOfTheHistory) {
  KeepNext(Match(3, 7, "7-3  1:15 A"));
  KeepNext(Match(3, 4));
  const std::vector<HistoryEntry> list = shelf_->History().List();
  ASSERT_EQ(list.size(), 2U);
  // Remove answers with the reason for a refusal, or with an empty string when the file is gone.
  // The record was kept first, so it is the second in the list.
  EXPECT_EQ(shelf_->History().Remove(list[1].name), "it is the replay of a record");
  EXPECT_TRUE(fs::exists(list[1].path));
  // These are the shelf's own files beside the history, a path that climbs out of the folder, one
  // that goes on past an entry's name, and no name at all. Each needs some reason, whatever its
  // words.
  for (const char* name : {"last.replay", "level3.replay", "../20270103-120001-1.replay",
                           "20270103-120001-1.replay/x", ""}) {
    EXPECT_FALSE(shelf_->History().Remove(name).empty()) << name;
  }
  EXPECT_TRUE(fs::exists(shelf_->LastPath()));
  EXPECT_TRUE(fs::exists(shelf_->RecordPath(3)));
  EXPECT_EQ(shelf_->History().Remove(list[0].name), "");
  EXPECT_FALSE(fs::exists(list[0].path));
  EXPECT_TRUE(fs::exists(shelf_->LastPath()));  // the last match stays: it is not the history's
}

// ---- The summary, from the lines before the events only.

Replay Network() {
  Replay r;
  r.network = NetworkMatch{.hostName = "Mika", .guestName = "Ilse"};
  r.start.timeLeft = "3:00";
  // With 0:41 left of 3:00, 180 - 41 gives the 139 seconds expected in the table.
  r.claim = {.end = MatchEnd::Left,
             .playerScore = 2,
             .opponentScore = 4,
             .timeLeft = "0:41",
             .record = std::nullopt};
  return r;
}

std::string Text(const Replay& r) { return WriteReplayText(r); }

// A replay whose events are a few megabytes, to show that they are not read.
std::string WithManyEvents() {
  Replay r;
  r.start.timeLeft = "3:00";
  r.claim = {.end = MatchEnd::TimeUp,
             .playerScore = 3,
             .opponentScore = 3,
             .timeLeft = "0:00",
             .record = std::nullopt};
  r.events.resize(100000, Event{.input = SimulationTick{}});
  // The damage below puts six characters in place of six, so the text keeps its length and its
  // header.
  std::string text = WriteReplayText(r);
  // Damaged far past the header: the list still reads it; the proof will not.
  text.replace(text.size() / 2, 6, "\x01\x02junk");
  return text;
}

// For an unreadable case the test returns before it compares the level, the scores and the clock,
// so those fields are mere fillers there. `clockSeconds` is the time played, empty when the time
// left cannot be read as a clock time.
struct SummaryCase {
  const char* name;
  std::string bytes;
  bool readable;
  const char* errorHas;  // for an unreadable one
  int level;
  const char* friendName;  // the guest's, for a match between two players
  MatchEnd end;
  int scoreFor, scoreAgainst;
  std::optional<int> clockSeconds;
};

std::vector<SummaryCase> SummaryCases() {
  Replay level4 = Replay{};
  level4.start.match.Level = 4;
  level4.start.timeLeft = "3:00";
  level4.claim = {.end = MatchEnd::Win,
                  .playerScore = 7,
                  .opponentScore = 5,
                  .timeLeft = "0:09",
                  .record = std::nullopt};
  Replay oddTimes = level4;
  oddTimes.claim.timeLeft = "soon";
  Replay longRecords = level4;
  longRecords.start.records[0] = std::string(20000, 'x');  // a header past the first read
  const std::string good = Text(level4);
  // Dropping all from the first "end " on leaves a header that starts well but never reaches its
  // closing part.
  std::string cutInHeader = good.substr(0, good.find("end "));
  std::string newer = good;
  // The newline stays, so the version line is the sole difference from a good replay.
  newer.replace(0, good.find('\n'), "skorvane-replay 99");
  // The clock column is the starting time less the time left: 3:00 and 0:09 give 180 - 9 = 171,
  // and 0:00 left gives the full 180.
  return {
      {"AWinAgainstTheComputer", good, true, "", 4, nullptr, MatchEnd::Win, 7, 5, 171},
      {"AMatchBetweenTwoPlayers", Text(Network()), true, "", 0, "Ilse", MatchEnd::Left, 2, 4, 139},
      {"EventsDamagedFarPastTheHeader", WithManyEvents(), true, "", 0, nullptr, MatchEnd::TimeUp, 3,
       3, 180},
      {"ATimeThatIsNoClockTime", Text(oddTimes), true, "", 4, nullptr, MatchEnd::Win, 7, 5,
       std::nullopt},
      {"AHeaderLongerThanTheFirstRead", Text(longRecords), true, "", 4, nullptr, MatchEnd::Win, 7,
       5, 171},
      {"Empty", "", false, "empty", 0, nullptr, MatchEnd::CutByStart, 0, 0, std::nullopt},
      {"NoReplay", "PK\x03\x04 zip bytes\n", false, "not a Skorvane! replay", 0, nullptr,
       MatchEnd::CutByStart, 0, 0, std::nullopt},
      {"CutInTheHeader", cutInHeader, false, "ends before", 0, nullptr, MatchEnd::CutByStart, 0, 0,
       std::nullopt},
      {"ANewerVersion", newer, false, "newer", 0, nullptr, MatchEnd::CutByStart, 0, 0,
       std::nullopt},
      {"ControlCharactersInANameLine", "skorvane-replay 3\nnetwork \"\x1b[31mPROVED\" \"b\"\n",
       false, "line 2", 0, nullptr, MatchEnd::CutByStart, 0, 0, std::nullopt},
      {"AHeaderWithoutEnd", "skorvane-replay 3\n" + std::string(300000, 'a'), false, "line 2", 0,
       nullptr, MatchEnd::CutByStart, 0, 0, std::nullopt},
  };
}

// The shelf fixture is already a gtest test class, so only the parameter interface is added. Each
// case gets a folder and a shelf of its own.
class HistorySummary : public HistoryShelf, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(HistorySummary, IsReadFromTheLinesBeforeTheEventsOrListedAsUnreadable) {
  const SummaryCase& c = GetParam();
  // Nothing has been kept yet, so the folder for the handwritten entry has to be made here.
  fs::create_directories(folder_ / "replays");
  WriteEntry("20270103-120000-1.replay", c.bytes);
  KeepNext(Match(1, 3));  // a good one beside it, listed as well
  const std::vector<HistoryEntry> list = shelf_->History().List();
  ASSERT_EQ(list.size(), 2U);
  // The handwritten entry is stamped 12:00:00 and the good one 12:00:01, so the case under test is
  // the second.
  const HistoryEntry& e = list[1];
  EXPECT_EQ(e.name, "20270103-120000-1.replay");
  // The time comes from the file's name, so even an unreadable entry has one.
  EXPECT_EQ(e.when, (HistoryStamp{.year = 2027, .month = 1, .day = 3, .hour = 12}));
  ASSERT_EQ(e.readable, c.readable) << e.error;
  EXPECT_TRUE(list[0].readable);
  if (!c.readable) {
    EXPECT_NE(e.error.find(c.errorHas), std::string::npos) << e.error;
    EXPECT_EQ(e.error.find('\x1b'), std::string::npos) << "the error is printable";
    // The limit never takes a file it cannot read, and listing changes nothing.
    shelf_->History().SetKeep(1);
    // The newer good match already fills a limit of one, so the unreadable file would be deleted
    // here if it counted as an ordinary match.
    shelf_->History().Trim();
    std::string bytes;
    ASSERT_EQ(files_.ReadWhole(e.path, MaxReplayBytes, bytes), ReadStatus::Read);
    EXPECT_EQ(bytes, c.bytes);
    return;
  }
  EXPECT_EQ(e.level, c.level);
  EXPECT_EQ(e.network.has_value(), c.friendName != nullptr);
  if (c.friendName != nullptr) {
    EXPECT_EQ(e.network->guestName, c.friendName);
  }
  EXPECT_EQ(e.claim.end, c.end);
  EXPECT_EQ(e.claim.playerScore, c.scoreFor);
  EXPECT_EQ(e.claim.opponentScore, c.scoreAgainst);
  EXPECT_EQ(ClockSeconds(e), c.clockSeconds);
  EXPECT_FALSE(e.standingRecord);
}

// gtest accepts only letters, digits and underscores in these names and wants them unique, so a
// new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Files, HistorySummary, ::testing::ValuesIn(SummaryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryShelf, OnlyRegularFilesNamedAsEntriesAreListed) {
  KeepNext(Match(0, 1));
  const fs::path replays = folder_ / "replays";
  fs::create_directories(replays / "20270103-120005-1.replay");  // a folder
  // Opening a named pipe to read can block until a writer comes, so a listing that opened this one
  // could hang the test.
  ASSERT_EQ(::mkfifo((replays / "20270103-120006-1.replay").c_str(), 0600), 0);
  // The link leads to a good replay, so it can be left out only for being a link.
  fs::create_symlink(replays / "last.replay", replays / "20270103-120007-1.replay");
  // Number zero, a 30th of February, a leading zero, a time without seconds, a foreign name and a
  // save's temporary file. All hold a valid replay, so the name alone must rule them out.
  for (const char* other :
       {"20270103-120008-0.replay", "20270230-120000-1.replay", "20270103-120000-01.replay",
        "20270103-1200-1.replay", "notes.txt", "20270103-120009-1.replay.skorvane-save-1-1"}) {
    WriteEntry(other, Text(Network()));
  }
  const std::vector<HistoryEntry> list = shelf_->History().List();
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0].name, "20270103-120001-1.replay");
}

struct NameCase {
  const char* name;
  bool parses;
};

TEST(HistoryNames, ReadBackOnlyWhatHistoryNameWrites) {
  // 2028 is a leap year, so the 29th of February is valid here, while the same day of 2027 is
  // refused below. The one-digit fields show the padding with zeros; the number gets none.
  const HistoryStamp when{
      .year = 2028, .month = 2, .day = 29, .hour = 23, .minute = 5, .second = 7};
  EXPECT_EQ(HistoryName(when, 12), "20280229-230507-12.replay");
  const std::optional<HistoryNameParts> back = ParseHistoryName(HistoryName(when, 12));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->when, when);
  EXPECT_EQ(back->number, 12U);
  // The refused stamps are mostly one step off a good name. The ten-digit number would still fit
  // in 32 bits, so it is refused without any overflow.
  const NameCase cases[] = {
      {"20270103-120000-1.replay", true},
      {"20270103-120060-4.replay", true},  // leap second
      {"20270229-120000-1.replay", false},
      {"20271301-120000-1.replay", false},
      {"20270103-240000-1.replay", false},
      {"20270103-120000-0.replay", false},
      {"20270103-120000-01.replay", false},
      {"20270103-120000-.replay", false},
      {"20270103-120000-1.replay~", false},
      {"20270103-120000-1x.replay", false},
      {"last.replay", false},
      {"level0.replay", false},
      {"20270103_120000-1.replay", false},
      {"20270103-120000-1234567890.replay", false},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(ParseHistoryName(c.name).has_value(), c.parses) << c.name;
}

// An empty result means the setting is refused, which differs from 0, a valid limit that keeps no
// history. 10000 is the highest accepted; a sign, a leading space or trailing letters refuse the
// whole text instead of being skipped.
TEST(HistoryKeepSetting, TakesDigitsWithinTheLimitOnly) {
  const struct {
    const char* text;
    std::optional<std::size_t> keep;
  } cases[] = {{"50", 50},
               {"0", 0},
               {"10000", 10000},
               {"10001", std::nullopt},
               {"", std::nullopt},
               {"-1", std::nullopt},
               {" 5", std::nullopt},
               {"5x", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(HistoryKeepFromSetting(c.text), c.keep) << c.text;
}

}  // namespace
}  // namespace skorvane::replay

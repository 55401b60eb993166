// The record texts and the rule that compares a new win with a stored record.

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include <ostream>
#include <string>

#include "records/records_store.h"

namespace skorvane {
namespace {

// Works through the life of a record as text, in memory, with no file opened. A win's goals and
// time left are joined into one string, the player's name is appended, and later wins are compared
// with the numbers read back out of that string, so its layout matters as much as its content. The
// six records then go into INI text and come back from it, cut to a byte limit and trimmed. Each
// test builds its own input, so they share no state and can run in any order.
TEST(RecordValue, ReadsTheLeadingDecimalNumber) {
  // Spaces are skipped even between digits, so "1 2" reads as 12, but a tab stops the reading at
  // once and gives 0. Reading ends at the first character that cannot continue the number: "1e3"
  // gives 1 because exponents are not understood, and "1.2.3" gives 1.2.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {" 1", 1},     {"-3", -3},
      {"1.5", 1.5},  {"x", 0},
      {"", 0},       {"+", 0},
      {".", 0},      {"+4", 4},
      {"- 3", -3},   {"1 2", 12},
      {"07", 7},     {"3:", 3},
      {"2-", 2},     {".5", 0.5},
      {"-.5", -0.5}, {"1.2.3", 1.2},
      {"--1", 0},    {"5.", 5},
      {"1e3", 1},    {"\t1", 0},
      {"N", 0},      {"\xE3\x81\x82", 0},
  };
  // The doubles are compared exactly, so "1.2.3" must yield the very same double as the literal
  // 1.2.
  for (const auto& c : cases) EXPECT_EQ(RecordValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(FormatRecord, JoinsScoresAndTrimmedTime) {
  EXPECT_EQ(FormatRecord(7, 3, "1:23"), "7-3  1:23");
  EXPECT_EQ(FormatRecord(7, 0, "  0:05 "), "7-0  0:05");
  // An empty time still leaves the two separating spaces at the end.
  EXPECT_EQ(FormatRecord(10, 6, ""), "10-6  ");
}

TEST(NamedRecord, JoinsTheTrimmedRecordAndTheNameAsTyped) {
  EXPECT_EQ(NamedRecord("7-3  1:23", "Mika"), "7-3  1:23 Mika");
  EXPECT_EQ(NamedRecord(" 7-3  1:23  ", "Mika"),
            "7-3  1:23 Mika");  // only spaces around the record go
  // The name is not trimmed: its own leading space follows the joining one, which makes two.
  EXPECT_EQ(NamedRecord("7-3  1:23", " Two  Words "), "7-3  1:23  Two  Words ");
  // An empty name leaves the joining space behind; loading trims it again, as the cut-and-trim
  // table below shows.
  EXPECT_EQ(NamedRecord("7-0  3:00", ""), "7-0  3:00 ");
}

// A slash is added when the folder does not already end in one, so the root folder gives "/x" and
// not "//x".
TEST(AppFilePath, AddsOneSeparatorAndKeepsTheFolderAsItIs) {
  EXPECT_EQ(AppFilePath("/opt/skorvane", "SKORVANE.INI"), "/opt/skorvane/SKORVANE.INI");
  EXPECT_EQ(AppFilePath("/opt/skorvane/", "SKORVANE.INI"), "/opt/skorvane/SKORVANE.INI");
  EXPECT_EQ(AppFilePath("/", "x"), "/x");
  // Spaces around a folder's name are part of it.
  EXPECT_EQ(AppFilePath("/home/u/tr ", "x"), "/home/u/tr /x");
  EXPECT_EQ(AppFilePath("/opt/a b  ", "x"), "/opt/a b  /x");
  EXPECT_EQ(AppFilePath(" rel", "x"), " rel/x");
}

// Positions count from 1: in "7-3  1:23" the eighth character is the 2 of the seconds. A range
// that runs past the end is cut short, and one that starts past it gives an empty text. The split
// literals keep a hex escape from swallowing the digit after it.
TEST(RecordCharacters, CountsWholeCharacters) {
  EXPECT_EQ(RecordCharacters("7-3  1:23", 8, 2), "23");
  EXPECT_EQ(RecordCharacters("7-3", 6, 1), "");
  EXPECT_EQ(RecordCharacters("7-3", 3, 2), "3");
  // Two three-byte letters, then a digit: the digit is character 3.
  EXPECT_EQ(RecordCharacters("\xE3\x81\x82\xE3\x81\x84"
                             "5",
                             3, 1),
            "5");
  // A stray byte counts as one character.
  EXPECT_EQ(RecordCharacters("\xFF"
                             "9",
                             2, 1),
            "9");
}

struct BetterCase {
  const char* what;
  const char* stored;
  int goalsFor;
  int goalsAgainst;
  const char* time;
  // True when the win must replace the stored record; a full tie is false, so the older record
  // stays.
  bool better;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so it
// must stay in the struct's namespace.
void PrintTo(const BetterCase& c, std::ostream* os) { *os << CaseName(c.what); }

class RecordIsBetterTable : public ::testing::TestWithParam<BetterCase> {};

// Goals for decide first, then fewer conceded, then more time left. Against "7-2  2:59", a 7-1 win
// with 0:10 is better, since the time is not reached once the conceded goals differ.
TEST_P(RecordIsBetterTable, ComparesGoalsThenConcededThenTime) {
  const BetterCase& c = GetParam();
  Records records;
  records[4] = c.stored;
  EXPECT_EQ(RecordIsBetter(records, 4, c.goalsFor, c.goalsAgainst, c.time), c.better) << c.what;
}

// GoogleTest needs a distinct name for each case in the suite, so a new case needs its own
// description.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordIsBetterTable,
    ::testing::Values(
        BetterCase{"one second more left", "7-2  0:50 Ann", 7, 2, "0:51", true},
        BetterCase{"same time is a tie, stored kept", "7-2  0:50 Ann", 7, 2, "0:50", false},
        BetterCase{"less time left", "7-2  0:50 Ann", 7, 2, "0:49", false},
        BetterCase{"fewer conceded beats more time", "7-2  2:59 Ann", 7, 1, "0:10", true},
        BetterCase{"more conceded loses despite time", "7-1  0:10 Ann", 7, 2, "2:59", false},
        BetterCase{"minutes count sixty seconds", "7-2  0:59", 7, 2, "1:00", true},
        BetterCase{"time text trimmed", "7-2  0:50", 7, 2, "  0:51  ", true},
        BetterCase{"no record, no time left", "NO RECORD", 7, 6, "0:00", true},
        BetterCase{"no record, any time left", "NO RECORD", 7, 6, "0:01", true},
        BetterCase{"'N' alone counts as no record", "Nobody", 7, 3, "0:01", true},
        BetterCase{"short text has time 0", "7-3", 7, 3, "0:01", true},
        BetterCase{"short text, no time left is a tie", "7-3", 7, 3, "0:00", false},
        BetterCase{"more goals for wins", "6-0  3:00", 7, 6, "0:00", true},
        BetterCase{"fewer goals for loses", "8-6  0:00", 7, 0, "3:00", false},
        BetterCase{"non-digits count 0", "x-y  a:bc", 0, 0, "0:01", true},
        BetterCase{"empty stored text reads zeros", "", 7, 3, "0:00", true},
        BetterCase{"zeros tie", "", 0, 0, "0:00", false},
        BetterCase{"name is never read", "7-2  0:50 9-9  9:99", 7, 2, "0:51", true},
        BetterCase{"lowercase 'n' is read as text", "n-0  0:00", 0, 0, "0:00", false}),
    NameFromWhat<::testing::TestParamInfo<BetterCase>>);

// The two tests for "no record yet" are two rules: a win sets a record outright
// over a text beginning "NO", while the comparison reads any text beginning
// "N" as all zeros. A text such as "N/A" or "Nobody" tells them apart.
TEST(NoRecordRules, TheWinTestsTwoLettersAndTheComparisonOne) {
  struct Case {
    const char* stored;
    bool outright;  // WinSetsRecordOutright
    bool empty;     // ComparesAsNoRecord
  };
  // Case and position both count: "no record" in lowercase and a leading space before "NO RECORD"
  // each fail both tests.
  const Case cases[] = {
      {"NO RECORD", true, true},    {"NOBODY", true, true},          {"NO", true, true},
      {"N/A", false, true},         {"Nobody", false, true},         {"N", false, true},
      {"no record", false, false},  {"7-1  2:03 Ann", false, false}, {"", false, false},
      {" NO RECORD", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(WinSetsRecordOutright(c.stored), c.outright);
    EXPECT_EQ(ComparesAsNoRecord(c.stored), c.empty);
  }
  // What the comparison makes of them: "N/A" is no record, so any win beats it.
  Records records;
  records[2] = "N/A";
  // One goal for beats the zero read from "N/A", so the six conceded are never weighed.
  EXPECT_TRUE(RecordIsBetter(records, 2, 1, 6, "0:00"));
}

TEST(RecordsFromIni, MissingFileSectionOrKeyReadsNoRecord) {
  const Records records = RecordsFromIni(IniText("[RECORDS]\nLEVEL2=7-1  1:00 Al\n"));
  for (int n = 0; n < LevelCount; ++n) {
    EXPECT_EQ(records[n], n == 2 ? "7-1  1:00 Al" : "NO RECORD") << n;
  }
  // A default Records holds "NO RECORD" in each slot, which is what a missing section or file
  // reads as.
  EXPECT_EQ(RecordsFromIni(IniText("")), Records{});
  EXPECT_EQ(RecordsFromIni(IniText("[OTHER]\nLEVEL2=7-1\n")), Records{});
}

struct LoadedCase {
  const char* what;
  // A std::string, because some values hold a NUL byte that a plain C string would end at.
  std::string value;
  std::string loaded;
};

// The order of steps shows in the results. Leading blanks go before the cut, or sixty spaces and
// "late" would load as nothing. Trailing spaces go after it: 10 + 38 bytes and one space fill the
// 49, and that space is then dropped.
TEST(RecordsFromIni, CutsAtWholeCharactersWithin49BytesThenTrims) {
  const std::string a = "\xE3\x81\x82";  // a three-byte letter
  const LoadedCase cases[] = {
      {"49 bytes kept whole", "7-3  1:23 " + std::string(39, 'x'),
       "7-3  1:23 " + std::string(39, 'x')},
      {"ASCII cut at 49", "7-3  1:23 " + std::string(50, 'x'), "7-3  1:23 " + std::string(39, 'x')},
      {"spaces exposed by the cut are trimmed", "7-3  1:23 " + std::string(38, 'x') + "  yy",
       "7-3  1:23 " + std::string(38, 'x')},
      // 10 + 13 * 3 = 49: all thirteen letters fit.
      {"letters ending at byte 49",
       "7-3  1:23 " +
           [&] {
             std::string s;
             // Fourteen letters make 10 + 42 = 52 bytes, so the last letter must go.
             for (int i = 0; i < 14; ++i) s += a;
             return s;
           }(),
       "7-3  1:23 " +
           [&] {
             std::string s;
             for (int i = 0; i < 13; ++i) s += a;
             return s;
           }()},
      // 11 + 12 * 3 = 47, the thirteenth letter would end at byte 50.
      {"letter across byte 49 dropped whole",
       "7-3  1:23 z" +
           [&] {
             std::string s;
             // Here the thirteenth letter fills bytes 48 to 50, so a plain cut at 49 would leave
             // two bytes of a broken character.
             for (int i = 0; i < 14; ++i) s += a;
             return s;
           }(),
       "7-3  1:23 z" +
           [&] {
             std::string s;
             for (int i = 0; i < 12; ++i) s += a;
             return s;
           }()},
      {"trailing space of an empty name trimmed", "7-3  1:23 ", "7-3  1:23"},
      {"cut at a NUL byte", std::string("7-3  1:23 A\0B", 13), "7-3  1:23 A"},
      // Whatever text is found is taken, an empty one too.
      {"empty value", "", ""},
      {"leading blanks are not part of the value", std::string(60, ' ') + "late", "late"},
      {"nothing but spaces", "   ", ""},
      {"nothing but blanks", " \t ", ""},
      {"nothing before a NUL byte", std::string("\0x", 2), ""},
      {"any text is taken", "hello", "hello"},
  };
  for (const LoadedCase& c : cases) {
    const Records records = RecordsFromIni(IniText("[RECORDS]\nLEVEL0=" + c.value + "\n"));
    EXPECT_EQ(records[0], c.loaded) << c.what;
    // Checks the limit apart from the expected text, so a new case with too long an expectation
    // fails too.
    EXPECT_LE(records[0].size(), MaxRecordBytes) << c.what;
  }
}

TEST(WriteRecords, WritesAllSixKeysInLevelOrder) {
  Records records;
  records[3] = "7-3  1:23 Two Words";
  IniText ini;
  WriteRecords(records, ini);
  EXPECT_EQ(ini.Text(),
            "[RECORDS]\nLEVEL0=NO RECORD\nLEVEL1=NO RECORD\nLEVEL2=NO RECORD\n"
            "LEVEL3=7-3  1:23 Two Words\nLEVEL4=NO RECORD\nLEVEL5=NO RECORD\n");
  // The round trip is exact because this record is under the byte limit and has no spaces at its
  // ends.
  EXPECT_EQ(RecordsFromIni(ini), records);
}

}  // namespace
}  // namespace skorvane

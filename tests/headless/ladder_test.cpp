// The level ladder: whole matches add up, a seed gives one ladder, and the
// command rejects bad arguments with a clear message.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/case_name.h"
#include "tools/headless/ladder.h"

namespace skorvane::headless {
namespace {

// Plays small ladders in-process and checks that each row's numbers fit together, that the printed
// table follows from the seed, and how the table is laid out. It then runs the built command
// through a shell and checks its exit status and what it prints. The command's cases are a list of
// Invocation values, so a new argument check needs only a new entry there.
TEST(Ladder, EveryMatchEndsInAWinADefeatOrATimeUpAndTheMeansFit) {
  const int n = 4;
  const Ladder ladder = RunLadder(n, 99);
  for (const LadderRow& row : ladder) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    EXPECT_EQ(row.matches, n);
    EXPECT_EQ(row.stalled, 0);
    EXPECT_EQ(row.wins + row.defeats + row.timeUps, n);
    // A win is 7 goals for, a defeat 7 against; a time-up leaves both below 7.
    EXPECT_GE(row.goalsFor, 7 * row.wins);
    // A match that is not won adds at most 6, so with 4 matches and 1 win the total lies between 7
    // and 7 + 6 * 3 = 25.
    EXPECT_LE(row.goalsFor, 7 * row.wins + 6 * (n - row.wins));
    EXPECT_GE(row.goalsAgainst, 7 * row.defeats);
    EXPECT_LE(row.goalsAgainst, 7 * row.defeats + 6 * (n - row.defeats));
    // A win or a defeat may end early, so only time-ups count towards the lower bound: with one
    // time-up in 4 matches the total is 180 to 720.
    EXPECT_GE(row.clockSeconds, 180 * row.timeUps);
    EXPECT_LE(row.clockSeconds, 180 * n);
    EXPECT_GT(row.ticks, 0);
  }
}

TEST(Ladder, TheSameSeedGivesTheSameTableAndAnotherSeedAnother) {
  const std::string first = LadderTable(RunLadder(3, 7));
  EXPECT_EQ(first, LadderTable(RunLadder(3, 7)));
  EXPECT_NE(first, LadderTable(RunLadder(3, 8)));
}

TEST(Ladder, TheTableHasAHeaderAndOneRowALevel) {
  const std::string table = LadderTable(RunLadder(1, 1));
  std::size_t lines = 0;
  for (char c : table) lines += c == '\n';
  EXPECT_EQ(lines, 2u + LevelCount);
  EXPECT_TRUE(table.starts_with("| Level | Matches | Win rate | Wins | Defeats | Time-ups |"))
      << table;
  // The leading newline ties the match to the start of a row, so a 5 in some other column cannot
  // satisfy it.
  EXPECT_NE(table.find("\n| 5 | 1 | "), std::string::npos) << table;
}

struct Invocation {
  const char* what;
  const char* args;
  int status;
  const char* message;  // part of what it prints
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Invocation.
void PrintTo(const Invocation& c, std::ostream* os) { *os << c.what; }

class LadderCommand : public ::testing::TestWithParam<Invocation> {};

TEST_P(LadderCommand, ExitsWithItsStatusAndSaysWhy) {
  const Invocation& c = GetParam();
  // The runner goes in unquoted, so one that is not empty must bring its own trailing space. The
  // quotes keep a path with spaces whole, and 2>&1 is needed because popen reads standard output
  // alone.
  const std::string command =
      std::string(SKORVANE_TOOL_RUNNER) + "\"" + LADDER_EXE + "\" " + c.args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // This is a wait status, not the exit code; WEXITSTATUS has a meaning only once WIFEXITED holds.
  const int raw = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), c.status) << output;
  EXPECT_NE(output.find(c.message), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, LadderCommand,
    ::testing::Values(
        Invocation{"matches and seed", "--matches 1 --seed 3", 0, "1 matches a level, seed 3"},
        Invocation{"no matches", "--matches 0", 2, "--matches needs a number 1..100000"},
        Invocation{"negative matches", "--matches -4", 2, "--matches needs a number"},
        Invocation{"matches with trailing text", "--matches 10x", 2, "--matches needs a number"},
        Invocation{"seed without a number", "--seed", 2, "--seed needs a whole number"},
        Invocation{"unknown argument", "--fast", 2, "unknown argument '--fast'"}),
    NameFromWhat<::testing::TestParamInfo<Invocation>>);

}  // namespace
}  // namespace skorvane::headless

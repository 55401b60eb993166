// simtrace: known traces, and the error paths of the script reader.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/trace_run.h"
#include "tools/simtrace/simtrace.h"

namespace skorvane::simtrace {
namespace {

using testing::CountLines;
using testing::ReadFile;
using Result = testing::TraceResult;

// Calls the tool's Run inside the test process, so a trace, its messages and its status come back
// as one Result. Only the last test of the file starts the real executable.
Result RunScript(const std::string& script) { return testing::RunTrace(Run, script); }

// The folder is the list of cases: a .script file dropped in with an .expected file of the same
// stem is picked up without a change here. The output is compared whole, so a different digit or
// an extra line fails.
TEST(SimtraceTraces, EachCaseScriptPrintsItsKnownTrace) {
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SIMTRACE_CASES_DIR)) {
    // The .expected files lie in the same folder and must not be run as scripts.
    if (entry.path().extension() != ".script") continue;
    ++cases;
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".expected");
    const Result r = RunScript(ReadFile(entry.path()));
    EXPECT_EQ(r.status, ExitOk) << entry.path() << ": " << r.err;
    EXPECT_EQ(r.out, ReadFile(expected)) << entry.path();
  }
  // A wrong or empty folder would leave the loop nothing to compare and the test would pass, so a
  // minimum number of scripts is demanded.
  EXPECT_GE(cases, 5);
}

TEST(SimtraceTraces, LineShowsEveryFieldOfTheState) {
  // The target is the very spot where reset puts mallet 0, so its velocity prints as 0. Level 2 is
  // chosen because level 0 would ask for a draw on this first tick, and the script supplies none.
  const Result r = RunScript("reset\ntarget 120 360\nlevel 2\ntick 1\n");
  EXPECT_EQ(
      r.out,
      "T 1 P 120 200 0 0 M0 120 360 120 360 0 0 0 M1 120 40 120 40 0 0 0 I 0 0 0 0 0 0 E -\n");
}

TEST(SimtraceTraces, TickCountRunsOverTheWholeScriptAndAcceptsBlanks) {
  const Result r =
      RunScript("reset\n\n   # a comment\ntarget 120 360\nlevel\t2\ntick 2.0\r\ntick 1\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CountLines(r.out), 3);
  // The tick number carries on from one command to the next: 2.0 gives T 1 and T 2, then the
  // second command gives T 3. The leading line break ties the match to the start of a line.
  EXPECT_NE(r.out.find("\nT 3 P"), std::string::npos);
}

TEST(SimtraceTraces, NumbersTakeStrtodSyntaxAndModelFieldsStoreFloats) {
  // One tick moves x by 0.1 * 0.05, from 16 to 16.005, whose nearest float prints as 16.0049992.
  // The speed 0.1 shows as 0.100000001 because it too was stored as a float.
  const Result r = RunScript("level 2\npuck 0x1p4 1e2 0.1 -0\nmallet 1 30 40 30 40\ntick 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // 0x1p4 is 16; -0 keeps its sign.
  EXPECT_EQ(r.out.substr(0, 36), "T 1 P 16.0049992 100 0.100000001 -0 ");
}

struct BadScript {
  const char* what;
  const char* script;
  int status;
  const char* err;  // the message up to its reason
  int printed;      // tick lines printed before the stop
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadScript. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.what; }

class SimtraceErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(SimtraceErrors, StopWithTheLineOrTickAndKeepWhatRan) {
  const BadScript& c = GetParam();
  const Result r = RunScript(c.script);
  EXPECT_EQ(r.status, c.status) << c.script;
  // rfind with position 0 tests for a prefix only, which leaves the wording of the reason after it
  // free to change.
  EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.script << " -> " << r.err;
  EXPECT_EQ(r.err.back(), '\n');
  EXPECT_EQ(CountLines(r.out), c.printed) << c.script;
}

INSTANTIATE_TEST_SUITE_P(
    Simtrace, SimtraceErrors,
    ::testing::Values(
        BadScript{"unknown command", "bogus\n", 2, "simtrace: line 1: ", 0},
        BadScript{"command in capitals", "Level 1\n", 2, "simtrace: line 1: ", 0},
        BadScript{"level out of range after a tick", "level 2\ntick 1\n\n# note\nlevel 6\ntick 1\n",
                  2, "simtrace: line 5: ", 1},
        BadScript{"fractional level", "level 2.5\n", 2, "simtrace: line 1: ", 0},
        BadScript{"negative level", "level -1\n", 2, "simtrace: line 1: ", 0},
        BadScript{"level without a number", "level\n", 2, "simtrace: line 1: ", 0},
        BadScript{"level with an extra number", "level 1 2\n", 2, "simtrace: line 1: ", 0},
        BadScript{"puck with three numbers", "puck 1 2 3\n", 2, "simtrace: line 1: ", 0},
        BadScript{"puck number with trailing text", "puck 1 2 3 4x\n", 2, "simtrace: line 1: ", 0},
        BadScript{"puck number in quotes", "puck 1 2 3 \"4\"\n", 2, "simtrace: line 1: ", 0},
        BadScript{"mallet index out of range", "mallet 2 1 2 3 4\n", 2, "simtrace: line 1: ", 0},
        BadScript{"fractional mallet index", "mallet 0.5 1 2 3 4\n", 2, "simtrace: line 1: ", 0},
        BadScript{"target with one number", "target 1\n", 2, "simtrace: line 1: ", 0},
        BadScript{"intent flag beyond one", "intent 1 2 0 0 0 2\n", 2, "simtrace: line 1: ", 0},
        BadScript{"intent target beyond 32 bits", "intent 2147483648 0 0 0 0 0\n", 2,
                  "simtrace: line 1: ", 0},
        BadScript{"fractional intent target", "intent 1.5 0 0 0 0 0\n", 2, "simtrace: line 1: ", 0},
        BadScript{"intent with five numbers", "intent 1 2 0 0 0\n", 2, "simtrace: line 1: ", 0},
        BadScript{"draws without numbers", "draws\n", 2, "simtrace: line 1: ", 0},
        BadScript{"draw of one", "draws 0.5 1\n", 2, "simtrace: line 1: ", 0},
        BadScript{"negative draw", "draws -0.1\n", 2, "simtrace: line 1: ", 0},
        BadScript{"draw not a number", "draws nan\n", 2, "simtrace: line 1: ", 0},
        BadScript{"no ticks", "tick 0\n", 2, "simtrace: line 1: ", 0},
        BadScript{"fractional ticks", "tick 1.5\n", 2, "simtrace: line 1: ", 0},
        BadScript{"negative ticks", "tick -3\n", 2, "simtrace: line 1: ", 0},
        BadScript{"reset with an argument", "reset now\n", 2, "simtrace: line 1: ", 0},
        BadScript{"vertical tab as a separator", "draws 0.5\v0.5\n", 2,
                  "simtrace: line 1: ", 0},  // only spaces, tabs and CRs separate
        // The level-0 opponent draws on every countdown tick.
        BadScript{"out of draws at the first tick", "reset\ntick 1\n", 3,
                  "simtrace: out of draws at tick 1\n", 0},
        BadScript{"out of draws at the second tick", "reset\ndraws 0.5\ntick 3\n", 3,
                  "simtrace: out of draws at tick 2\n", 1}),
    NameFromWhat<::testing::TestParamInfo<BadScript>>);

// The accepted side of the bounds refused above: both ends of 32 bits, the top level 5, and draws
// from 0 up to but not including 1. Whole values may be written with a fraction, as 5.0.
TEST(SimtraceLimits, IntegerArgumentsAcceptTheirWholeRange) {
  const Result r = RunScript(
      "intent -2147483648 2147483647 1 0 1 0\nlevel 5.0\nmallet 1.0 1 2 3 4\ndraws 0 0.999\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(SimtraceLimits, ANulByteInsideATokenIsNotTheEndOfTheNumber) {
  // The length 9 is given because a plain C string would end at the NUL. The reader must see the
  // token as "1", NUL, "x" and refuse it, though strtod alone would stop after the 1 and report a
  // good number.
  const Result r = RunScript(std::string("tick 1\0x\n", 9));
  EXPECT_EQ(r.status, ExitBadLine);
  EXPECT_TRUE(r.out.empty());
}

// Any number strtod reads is taken, however far from the rink: wild states
// run to the end of their ticks at every level (the sanitized fuzzer watches
// them for undefined behaviour).
TEST(SimtraceLimits, WildValuesRunAtEveryLevel) {
  const char* const states[] = {
      "puck 1e30 100 -1e30 -5\n",
      "puck nan 0 0 0\nmallet 1 inf -inf 0 0\n",
      "puck 120 100 0 50\nintent -2147483648 -2147483648 1 0 0 0\n",
      "puck 100 250 300 -3e-13\nintent 2147483647 15 0 0 1 0\n",
      "target 1e38 -1e38\npuck 0 0 1e38 1e38\n",
  };
  for (int level = 0; level <= 5; ++level) {
    for (const char* state : states) {
      std::string script = "level " + std::to_string(level) + "\n" + state;
      // Eight lines of five draws, so that a level whose opponent draws does not stop with status
      // 3 before its third tick.
      for (int i = 0; i < 8; ++i) script += "draws 0.5 0.1 0.9 0.3 0.7\n";
      script += "tick 3\n";
      const Result r = RunScript(script);
      EXPECT_EQ(r.status, ExitOk) << script << r.err;
      EXPECT_EQ(CountLines(r.out), 3) << script;
    }
  }
}

TEST(SimtraceCommand, ExitStatusAndMessagesComeFromTheRealProgram) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("simtrace_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the command reads it.
  std::ofstream(dir / "bad.script") << "level 2\ntick 1\nnope\n";
  // The runner is joined to the quoted program without a space, so a runner that is not empty must
  // bring its own separator. The quotes keep paths with spaces in one piece.
  const std::string command = std::string(SKORVANE_TOOL_RUNNER) + "\"" + SIMTRACE_EXE + "\" < \"" +
                              (dir / "bad.script").string() + "\" > \"" + (dir / "out").string() +
                              "\" 2> \"" + (dir / "err").string() + "\"";
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only once
  // WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(CountLines(ReadFile(dir / "out")), 1);
  EXPECT_EQ(ReadFile(dir / "err").rfind("simtrace: line 3: ", 0), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace skorvane::simtrace

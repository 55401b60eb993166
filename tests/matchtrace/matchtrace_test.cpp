// matchtrace: the known traces of the hand-written and the protocol's scripts,
// the error paths of the script reader and of the answers, and the real
// program's exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/trace_run.h"
#include "tools/matchtrace/matchtrace.h"

namespace skorvane::matchtrace {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;
using Result = testing::TraceResult;

Result RunScript(const std::string& script) { return testing::RunTrace(Run, script); }

// Splits at line feeds only and drops them; a carriage return stays on its line, a last line
// without a line feed still counts, and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsTickLine(const std::string& line) { return line.find(" T ") != std::string::npos; }

// The trace without its tick lines.
std::string EventsOf(const std::string& trace) {
  std::string events;
  for (const std::string& line : Lines(trace)) {
    if (!IsTickLine(line)) events += line + '\n';
  }
  return events;
}

int TickLines(const std::string& trace) {
  const std::vector<std::string> lines = Lines(trace);
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), IsTickLine));
}

// stoll reads the digits at the start of the line and stops at the blank after them, so a line
// beginning "1985 " gives 1985. An empty trace gives -1, a time no script can reach; a last line
// without a leading number would throw.
long long LastTime(const std::string& trace) {
  const std::vector<std::string> lines = Lines(trace);
  return lines.empty() ? -1 : std::stoll(lines.back());
}

// Each script in cases/ with the trace it must give: NAME.trace byte for byte,
// or, for a match minutes long, NAME.events: every line but the tick lines.
struct TraceCase {
  const char* what;
  // The stem shared by the script NAME.mt and its expected output.
  const char* name;
};

// gtest finds this by argument lookup when it prints a parameter; without it the struct would be
// shown as raw bytes.
void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

constexpr TraceCase TraceCases[] = {
    // The three scripts of the protocol, as they are given.
    {"fresh countdown with its empty second and the serve at five seconds", "04_fresh_countdown"},
    {"presses in play meeting a goal box", "05_pause_resume"},
    {"goal in a countdown holding the serve until its box closes", "07_goal_in_countdown_held"},
    // Ours.
    {"pause and resume losing the second under way", "pause_resume_in_play"},
    {"About in a countdown with play behind the pause notice", "about_in_countdown"},
    {"Start in a countdown showing 2 going on at 1", "start_in_countdown"},
    {"Help and Level in each phase", "help_and_level"},
    {"records window under a goal box", "records_window_under_a_goal"},
    {"seventh goal with a new record, the name entry and the records", "seventh_goal_new_record"},
    {"seventh goal in a held countdown and the next match served after a second",
     "seventh_goal_in_held_countdown"},
    {"Time Up keeping 0 00", "time_up"},
};

class MatchtraceTraces : public ::testing::TestWithParam<TraceCase> {};

TEST_P(MatchtraceTraces, ScriptGivesItsKnownTrace) {
  const fs::path dir = MATCHTRACE_CASES_DIR;
  const std::string name = GetParam().name;
  const Result r = RunScript(ReadFile(dir / (name + ".mt")));
  EXPECT_EQ(r.status, ExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  // The .events file wins if both are there. Such a script's tick lines are dropped before the
  // comparison, so its expected file pins the order and times of the events but says nothing of
  // the ticks.
  if (fs::exists(dir / (name + ".events"))) {
    EXPECT_EQ(EventsOf(r.out), ReadFile(dir / (name + ".events")));
  } else {
    EXPECT_EQ(r.out, ReadFile(dir / (name + ".trace")));
  }
}

INSTANTIATE_TEST_SUITE_P(Matchtrace, MatchtraceTraces, ::testing::ValuesIn(TraceCases),
                         NameFromWhat<::testing::TestParamInfo<TraceCase>>);

// A plain TEST can share the suite name with the TEST_P above because the instantiated suite
// carries the prefix Matchtrace/. The check goes from folder to table; EXPECT instead of ASSERT
// lets one run list every script that has no row.
TEST(MatchtraceTraces, EveryScriptInTheFolderIsInTheTable) {
  std::set<std::string> listed;
  for (const TraceCase& c : TraceCases) listed.insert(c.name);
  for (const auto& entry : fs::directory_iterator(MATCHTRACE_CASES_DIR)) {
    if (entry.path().extension() == ".mt") {
      EXPECT_TRUE(listed.contains(entry.path().stem().string())) << entry.path();
    }
  }
}

// Line ends in CR LF read as LF: the record texts and the typed name lose the
// CR that ends their line, the tokens take it as a blank.
TEST(MatchtraceScript, CrLfLinesGiveTheSameTrace) {
  const std::string script =
      ReadFile(fs::path(MATCHTRACE_CASES_DIR) / "seventh_goal_new_record.mt");
  std::string crlf;
  for (const char c : script) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const Result lf = RunScript(script);
  const Result cr = RunScript(crlf);
  EXPECT_EQ(cr.status, 0) << cr.err;
  EXPECT_EQ(cr.out, lf.out);
  // The closing quote directly after the name shows that no CR was kept in it. This also proves
  // that the script types a name, without which equal traces would say nothing about it.
  EXPECT_NE(cr.out.find("answer \"Alice\"\n"), std::string::npos);
}

// Level 2 draws nothing, so these scripts need no draws; the level box is
// answered at once and the presses come 10 ms later.
constexpr const char* Level2 = "autoanswer 0\nlevel 2\nwait 10\n";

TEST(MatchtraceScript, InputWhileABoxIsOpenIsBlockedAsWrittenWithBlanksCollapsed) {
  // No line moves the time, so everything happens at 0. The output keeps 1.50 and 2.0 as they were
  // typed, while the tab, the runs of blanks and the trailing CR shrink to single blanks or
  // vanish. press 2.0 is taken as a button number, unlike the 1.5 in the error table.
  const Result r = RunScript("autoanswer off\nlevel 3\n  move\t rink  1.50   2 \r\npress 2.0\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // Without three lines the unsigned subtractions below would wrap round and index far outside the
  // vector.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "0 box \"対戦相手のレベルを変えます。\"");
  EXPECT_EQ(lines[lines.size() - 2], "0 blocked move rink 1.50 2");
  EXPECT_EQ(lines[lines.size() - 1], "0 blocked press 2.0");
}

TEST(MatchtraceScript, TheScriptEndsAtOnceWithABoxOpen) {
  const Result r = RunScript("autoanswer off\nlevel 3\nwait 60000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).back(), "0 box \"対戦相手のレベルを変えます。\"");
}

TEST(MatchtraceScript, StartUpAloneIsTheInitialState) {
  const Result r = RunScript("record 5 7-1  0:05 Z\n# nothing else\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // Start-up output is pinned to its exact number of lines, so a line added there changes this
  // number. The ASSERT also keeps front and back off an empty vector.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines.front(), "0 label idle-prompt shown");
  EXPECT_EQ(lines.back(), "0 record 5 \"7-1  0:05 Z\"");
}

// A timer call due at the same millisecond as a line runs first; a line comes
// before an automatic answer due then.
TEST(MatchtraceScript, AtOneMillisecondTimersThenLinesThenAutomaticAnswers) {
  // Level2 leaves the time at 10, so the press starts a countdown whose first call falls at 10 +
  // 1000 = 1010, the very millisecond at which the start line is placed.
  const Result r = RunScript(std::string(Level2) + "press 1\nat 1010\nstart\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string out = r.out;
  const std::size_t call = out.find("1010 call countdown\n");
  const std::size_t start = out.find("1010 in start\n");
  ASSERT_NE(call, std::string::npos);
  ASSERT_NE(start, std::string::npos);
  EXPECT_LT(call, start);
  // The countdown took its new grid from the Start.
  EXPECT_NE(out.find("1010 timer countdown on 1010\n"), std::string::npos);
}

struct BadScript {
  const char* what;
  // A std::string because some scripts are joined from pieces and one holds a NUL, where a C
  // string would end.
  std::string script;
  int status;
  const char* err;  // the whole message, or its start up to the reason
  int ticks;        // tick lines printed before the stop
};

void PrintTo(const BadScript& c, std::ostream* os) { *os << c.what; }

class MatchtraceErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(MatchtraceErrors, StopWithTheLineOrTimeAndKeepWhatRan) {
  const BadScript& c = GetParam();
  const Result r = RunScript(c.script);
  EXPECT_EQ(r.status, c.status) << c.script;
  // rfind from position 0 can only match at the very start, so this asks whether the message
  // begins with the expected text.
  EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.script << " -> " << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(TickLines(r.out), c.ticks) << r.out;
}

const std::string L2 = Level2;

// Blank lines and notes count as lines: in "bad line after play" Level2 fills 1 to 3, press is 4,
// wait 5, the blank 6, the note 7 and nope 8. Its press comes at 10 and the wait ends at 100, so
// the ticks at 35, 60 and 85 print, three in all. With two draws, the ticks at 25 and 50 use them
// up and the one at 75 stops before printing. The NUL case passes its length of 9, as the
// constructor would otherwise end the text at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Matchtrace, MatchtraceErrors,
    ::testing::Values(
        BadScript{"unknown command", "bogus\n", 2, "matchtrace: line 1: unknown command 'bogus'\n",
                  0},
        BadScript{"command in capitals", "Press 1\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"bad line after play", L2 + "press 1\nwait 90\n\n# note\nnope\n", 2,
                  "matchtrace: line 8: ", 3},
        BadScript{"button three", "press 3\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"fractional button", "press 1.5\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"press without a button", "press\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"press with two buttons", "press 1 2\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"level six", "level 6\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"negative level", "level -1\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"start with an argument", "start now\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"negative wait", "wait -1\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"fractional wait", "wait 2.5\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"infinite wait", "wait inf\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"at before the script time", "wait 10\nat 9\n", 2, "matchtrace: line 2: ", 0},
        BadScript{"draw of one", "draws 0.5 1\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"negative draw", "draws -0.1\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"draw not a number", "draws nan\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"draws without numbers", "draws\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"unknown surface", "move table 1 2\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"move with one number", "move rink 1\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"move number with trailing text", "move rink 1 2px\n", 2,
                  "matchtrace: line 1: ", 0},
        BadScript{"move beyond a float", "move rink 1e39 2\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"move to no number", "move panel nan 2\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"negative autoanswer", "autoanswer -5\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"autoanswer off with more", "autoanswer off now\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"autoanswer alone", "autoanswer\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"record after a command", "wait 0\nrecord 0 7-0  3:00 Ann\n", 2,
                  "matchtrace: line 2: ", 0},
        BadScript{"record of level six", "record 6 7-0  3:00 Ann\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"record without a text", "record 0\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"record text ending in a blank", "record 0 7-0  3:00 Ann \n", 2,
                  "matchtrace: line 1: ", 0},
        BadScript{"record text starting with a blank", "record 0  7-0  3:00 Ann\n", 2,
                  "matchtrace: line 1: ", 0},
        BadScript{"record text of fifty characters", "record 1 " + std::string(50, 'x') + "\n", 2,
                  "matchtrace: line 1: ", 0},
        BadScript{"record text beyond ASCII", "record 1 7-0  3:00 Ren\xC3\xA9\n", 2,
                  "matchtrace: line 1: ", 0},
        BadScript{"record text with a tab", "record 1 7-0\t3:00\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"vertical tab as a separator", "draws 0.5\v0.5\n", 2, "matchtrace: line 1: ", 0},
        BadScript{"NUL inside a number", std::string("wait 1\0x\n", 9), 2,
                  "matchtrace: line 1: ", 0},
        BadScript{"answer with nothing open", "wait 5\nanswer\n", 2, "matchtrace: line 2: ", 0},
        BadScript{"name typed into a message box", "autoanswer off\nlevel 3\nanswer Ann\n", 2,
                  "matchtrace: line 3: ", 0},
        BadScript{"name typed into the records window", "records\nanswer Ann\n", 2,
                  "matchtrace: line 2: ", 0},
        BadScript{"answer after the box was answered", "autoanswer off\nlevel 3\nanswer\nanswer\n",
                  2, "matchtrace: line 4: ", 0},
        // The level-0 opponent draws once on every countdown tick.
        BadScript{"out of draws at the first tick", "press 1\nwait 1000\n", 3,
                  "matchtrace: out of draws at 25 ms\n", 0},
        BadScript{"out of draws at the third tick", "draws 0.5 0.5\npress 1\nwait 1000\n", 3,
                  "matchtrace: out of draws at 75 ms\n", 2}),
    NameFromWhat<::testing::TestParamInfo<BadScript>>);

// What ran before a bad line has printed, up to the previous line's time.
TEST(MatchtraceErrors, TimeStopsAtThePreviousLine) {
  // The press at 10 plus the wait of 1990 take the script to 2000, and bogus is read there;
  // nothing due later may run.
  const Result r = RunScript(L2 + "press 1\nwait 1990\nbogus\n");
  EXPECT_EQ(r.status, ExitBadLine);
  EXPECT_EQ(LastTime(r.out), 1985);  // the tick's grid from 10: 1985, then 2010
  EXPECT_NE(r.out.find("1010 label countdown-digit text \"3\"\n"), std::string::npos);
  // 2010 is both the next tick and the countdown's next call, a second after 1010, so either one
  // running too far would show here.
  EXPECT_EQ(r.out.find("2010 "), std::string::npos);
}

TEST(MatchtraceCommand, ExitStatusAndMessagesComeFromTheRealProgram) {
  // The process id keeps two runs at the same time out of each other's files.
  const fs::path dir =
      fs::temp_directory_path() / ("matchtrace_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Inside this test the struct hides the tool's function Run, which is not needed here because
  // the built program is started instead.
  struct Run {
    const char* script;
    int status;
    const char* err;
  };
  for (const Run& run : {Run{"press 1\nwait 100\n", 3, "matchtrace: out of draws at 25 ms\n"},
                         Run{"wait 1\nanswer\n", 2, "matchtrace: line 2: "},
                         Run{"autoanswer 0\nlevel 2\n", 0, ""}}) {
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the shell opens it.
    std::ofstream(dir / "script") << run.script;
    // The runner text is joined straight to the quoted program, so it has to bring its own
    // trailing blank if it holds a command. The quotes let the paths contain blanks.
    const std::string command = std::string(SKORVANE_TOOL_RUNNER) + "\"" + MATCHTRACE_EXE +
                                "\" < \"" + (dir / "script").string() + "\" > \"" +
                                (dir / "out").string() + "\" 2> \"" + (dir / "err").string() + "\"";
    const int raw = std::system(command.c_str());
    // system returns a wait status, not an exit code; WEXITSTATUS means something only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), run.status) << run.script;
    EXPECT_EQ(ReadFile(dir / "err").rfind(run.err, 0), 0u) << run.script;
    // Stopped runs too must have printed their start-up lines before the error.
    EXPECT_EQ(Lines(ReadFile(dir / "out")).front(), "0 label idle-prompt shown") << run.script;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace skorvane::matchtrace

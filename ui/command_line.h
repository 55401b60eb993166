#pragma once
// The program's own command-line options, read before Qt sees the rest (and
// before any window or display is needed):
//   --seed N   seeds the game's random source with N (0 to 2^64 - 1), so that a
//              run is the same every time; without it the clock seeds it.
//   --scale N  shows the game N times its size (a whole number from 1 to 16;
//              the largest that fits the screen when N does not) for this
//              run; the zoom last chosen with the keys otherwise.
//   --verify-replay FILE  plays the replay FILE headless (no display) and says
//              whether it ends as it claims; exit 0 when it does, 1 when it
//              does not, 2 when the file cannot be read.
//   --export-video FILE OUT  writes the replay FILE as a WebM video to OUT,
//              without a window (Qt's offscreen platform), at --scale's zoom (1
//              when not given); exit 0 when written, 1 when the video cannot be
//              written, 2 when the replay cannot be read or played.
//   --trace-hashes FILE   writes a digest of the state after every tick of
//              every match played (or, with --verify-replay, replayed) to
//              FILE, for tests that compare the two.
//   --host [PORT]  opens Game > Play a Friend straight into hosting, on PORT
//              (1 to 65535; 47207 when not given: a next argument that is all
//              digits is the port).
//   --join HOST[:PORT]  opens it straight into joining the friend at HOST
//              (a name or an address, [v6]:PORT for IPv6; the port 47207 when
//              not given).
//   FILE       a plain argument (one that does not begin with "-") is a
//              replay to watch in the window once it shows; a copy already
//              running on the same records is handed it instead (see
//              raise_request.h). One at a time, and not with --host, --join or
//              --verify-replay.
//   --version  prints "Skorvane! <version>" and ends.
//   --help     prints the usage and ends.
// Qt's own options (-platform xcb, -style fusion, ...) are handed to Qt with
// their values, but for its window geometry options (-geometry,
// -qwindowgeometry), which are taken and ignored: the game's windows have
// fixed sizes. Any other argument beginning with "-" is refused, shown with
// its control characters escaped.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skorvane::ui {

enum class CommandLineAction {
  Run,           // start the game
  PrintVersion,  // --version: print VersionLine() to stdout, exit 0
  PrintHelp,     // --help: print UsageText() to stdout, exit 0
  VerifyReplay,  // --verify-replay FILE: play it headless, exit 0, 1 or 2
  ExportVideo,   // --export-video FILE OUT: write the film headless, exit 0, 1 or 2
  Refuse,        // print "skorvane: <error>" and the usage to stderr, exit 2
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::Run;
  std::optional<std::uint64_t> seed;
  std::optional<int> scale;                 // --scale: 1 to 16
  std::optional<std::string> verifyReplay;  // --verify-replay: the replay file
  std::optional<std::string> traceHashes;   // --trace-hashes: where the digests go
  std::optional<std::string> exportVideo;   // --export-video: the replay file
  std::optional<std::string> videoOut;      // --export-video: the video file
  std::optional<std::uint16_t> host;        // --host: the port to wait on
  std::optional<std::string> join;          // --join: the friend's address, as given
  std::optional<std::string> watchReplay;   // FILE: the replay to watch, as given
  std::vector<std::size_t> rest;  // where the arguments that are not ours stand, in order, for Qt
  std::string error;              // why the options cannot be used; empty when they can
};

// `args` without the program's name. A refused argument refuses wherever it
// stands; otherwise the first of --version and --help answers.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// "Skorvane! " and the program's version.
std::string VersionLine();
// How to start the program: every option on a line of its own.
std::string UsageText();

// What the program prints and the status it ends with when the command line
// does not start the game; nullopt when it does.
struct EarlyExit {
  std::string out;  // for stdout
  std::string err;  // for stderr
  int status = 0;
};
std::optional<EarlyExit> EarlyExitFor(const CommandLine& line);

// Prints the early answer, if the line has one (or plays the replay to verify,
// headless), and gives the status to end with; nullopt when the game is to
// start.
std::optional<int> AnswerEarly(const CommandLine& line);

// The arguments for QApplication: the program's name (argv[0]) and the ones
// that are not ours, in their order, ended by a null pointer. `argv` is the
// whole command line `line` was read from.
std::vector<char*> QtArguments(char** argv, const CommandLine& line);

}  // namespace skorvane::ui

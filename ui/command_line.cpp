/*
 * Turns the program's arguments into one CommandLine and answers the runs that never get as far as
 * a window. ParseCommandLine walks the arguments once and returns at the first bad one; after the
 * walk it refuses options that exclude one another and picks the action. AnswerEarly verifies a
 * replay itself or prints what EarlyExitFor composed, and gives nullopt for an ordinary run and
 * for a video export, which are left to the caller. QtArguments picks Qt's share out of argv by
 * the positions the parser noted in rest.
 */
#include "ui/command_line.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "net/enet_link.h"
#include "records/printable_text.h"
#include "replay/verify.h"
#include "skorvane_version.h"
#include "ui/friend_address.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

// A whole number in decimal, nothing before or after it, that fits 64 bits.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
  // The largest seed, 18446744073709551615, has 20 digits. Anything longer is refused, even a
  // small number padded with zeros.
  if (text.empty() || text.size() > 20) return std::nullopt;
  // strtoull alone would let through leading blanks and a sign, and would turn "-1" into the
  // largest 64-bit number.
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // strtoull sets errno on overflow but does not clear it on success, so a value left from an
  // earlier call would look like an overflow.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  // 18446744073709551616 passes both checks above, having 20 digits, and is caught here by ERANGE.
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

// The options QGuiApplication and QApplication read themselves (X11's among
// them): those followed by a value, and those that stand alone.
constexpr std::array<std::string_view, 12> QtOptionsWithValue = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-display",
    "-style",       "-stylesheet",         "-name",          "-title"};
// Qt's window geometry options, taken with their values and not handed on:
// the game's windows have fixed sizes that no option may change.
constexpr std::array<std::string_view, 2> QtGeometryOptions = {"-geometry", "-qwindowgeometry"};
constexpr std::array<std::string_view, 5> QtOptionsAlone = {"-reverse", "-widgetcount", "-nograb",
                                                            "-dograb", "-sync"};
// Qt also takes these as "-option=value".
constexpr std::array<std::string_view, 3> QtOptionsJoined = {
    "-style=", "-stylesheet=", "-qmljsdebugger="};

// The length is a template parameter so that the option tables, which differ in size, share one
// search.
template <std::size_t N>
bool OneOf(std::string_view arg, const std::array<std::string_view, N>& names) {
  for (const std::string_view name : names) {
    if (arg == name) return true;
  }
  return false;
}

template <std::size_t N>
bool StartsWithOneOf(std::string_view arg, const std::array<std::string_view, N>& prefixes) {
  for (const std::string_view prefix : prefixes) {
    if (arg.starts_with(prefix)) return true;
  }
  return false;
}

// The zooms --scale takes, as its refusals name them.
std::string ScaleRange() {
  return "a whole number from " + std::to_string(SmallestZoom) + " to " +
         std::to_string(LargestZoom);
}

// What was read before the bad argument stays in the line, but with the action Refuse EarlyExitFor
// uses only the error.
CommandLine Refused(CommandLine line, std::string error) {
  line.action = CommandLineAction::Refuse;
  line.error = std::move(error);
  return line;
}

}  // namespace

// Each branch takes its argument and goes on with the next, or returns a refusal; only --seed
// leaves the chain of branches and is parsed at the foot of the loop. An option given twice keeps
// its last value, while a second replay file to watch is refused. A required value is taken as it
// stands, even if it looks like an option: "--verify-replay --help" names a file called "--help".
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // The first of --version and --help answers, once every argument is known
  // to be good: the order of the arguments never changes the outcome.
  std::optional<CommandLineAction> answer;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--version" || arg == "--help") {
      // Noted rather than returned at once, so that a bad argument further on is still found and
      // refused.
      if (!answer) {
        answer =
            arg == "--version" ? CommandLineAction::PrintVersion : CommandLineAction::PrintHelp;
      }
      continue;
    }
    if (OneOf(arg, QtGeometryOptions)) {
      // When the option is the last argument, i becomes args.size() here and the loop ends.
      ++i;  // its value, if any, goes with it
      continue;
    }
    if (arg == "--verify-replay" || arg == "--trace-hashes" ||
        arg.starts_with("--verify-replay=") || arg.starts_with("--trace-hashes=")) {
      // Without "=" find gives npos, and substr then keeps the whole argument, so both spellings
      // lead to the same name. Only the first "=" divides: "--verify-replay=a=b.replay" names the
      // file "a=b.replay".
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      if (equals == std::string::npos) {
        if (i + 1 >= args.size()) return Refused(std::move(line), name + " needs a file");
        value = args[++i];
      } else {
        value = arg.substr(equals + 1);
      }
      // Catches both "--verify-replay=" and an empty argument after the option.
      if (value.empty()) return Refused(std::move(line), name + " needs a file");
      (name == "--verify-replay" ? line.verifyReplay : line.traceHashes) = value;
      continue;
    }
    // This option has no "=" spelling, since it takes two values; "--export-video=x" ends as an
    // unknown option.
    if (arg == "--export-video") {
      // The replay and the film, in that order.
      if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty()) {
        return Refused(std::move(line), "--export-video needs a replay file and a video file");
      }
      line.exportVideo = args[++i];
      line.videoOut = args[++i];
      continue;
    }
    if (arg == "--scale" || arg.starts_with("--scale=")) {
      if (arg == "--scale") {
        if (i + 1 >= args.size()) return Refused(std::move(line), "--scale needs " + ScaleRange());
        value = args[++i];
      } else {
        // 8 is the length of "--scale="; the 7 used in the branches below is that of "--host=",
        // "--join=" and "--seed=".
        value = arg.substr(8);
      }
      // An unusable value leaves the optional empty, which the next line reads as the refusal.
      line.scale = ParseZoom(value);
      if (!line.scale) {
        return Refused(std::move(line),
                       "--scale takes " + ScaleRange() + ", not '" + Printable(value) + "'");
      }
      continue;
    }
    if (arg == "--host" || arg.starts_with("--host=")) {
      if (arg == "--host") {
        // The port is optional: only an argument of digits is taken as it.
        const bool digits = i + 1 < args.size() && !args[i + 1].empty() &&
                            args[i + 1].find_first_not_of("0123456789") == std::string::npos;
        // The next argument is left for the next round: in "--host --scale 2" the port is the
        // default and --scale is read as usual. An argument of digits is always taken, so a number
        // that is no valid port is refused here rather than read as a replay file's name.
        if (!digits) {
          line.host = net::DefaultPort;
          continue;
        }
        value = args[++i];
      } else {
        value = arg.substr(7);
      }
      const PortReading port = ParsePort(value);
      if (port.error != AddressError::None) {
        return Refused(std::move(line),
                       "--host takes a port from 1 to 65535, not '" + Printable(value) + "'");
      }
      line.host = port.port;
      continue;
    }
    if (arg == "--join" || arg.starts_with("--join=")) {
      if (arg == "--join") {
        if (i + 1 >= args.size()) return Refused(std::move(line), "--join needs HOST[:PORT]");
        value = args[++i];
      } else {
        value = arg.substr(7);
      }
      // Parsed only to refuse a bad address before anything starts. The line keeps the text, so
      // whoever connects has to parse it again.
      const AddressReading address = ParseFriendAddress(value);
      if (!address.address) {
        return Refused(std::move(line), "--join takes HOST[:PORT], not '" + Printable(value) +
                                            "': " + std::string(Describe(address.error)));
      }
      line.join = value;
      continue;
    }
    if (arg == "--seed") {
      if (i + 1 >= args.size()) return Refused(std::move(line), "--seed needs a number");
      value = args[++i];
    } else if (arg.starts_with("--seed=")) {
      value = arg.substr(7);
    } else if (OneOf(arg, QtOptionsWithValue)) {
      // Positions are kept, not strings, because Qt is to get the original pointers from argv. For
      // "--seed 5 -style fusion" rest becomes 2, 3.
      line.rest.push_back(i);
      // The value is handed on unread; an option that stands last goes to Qt without one.
      if (i + 1 < args.size()) line.rest.push_back(++i);
      continue;
    } else if (!arg.starts_with('-')) {
      // An empty argument does not begin with "-", so it arrives here and not among the unknown
      // options.
      if (arg.empty()) return Refused(std::move(line), "a replay file's name is empty");
      if (line.watchReplay) {
        std::string error = "one replay file at a time, not '" + Printable(*line.watchReplay) +
                            "' and '" + Printable(arg) + "'";
        return Refused(std::move(line), std::move(error));
      }
      line.watchReplay = arg;
      continue;
    } else if (OneOf(arg, QtOptionsAlone) || StartsWithOneOf(arg, QtOptionsJoined)) {
      line.rest.push_back(i);
      continue;
    } else {
      return Refused(std::move(line), "unknown option '" + Printable(arg) + "'");
    }
    // Reached only from the two --seed branches, with the value set by either.
    line.seed = ParseSeed(value);
    if (!line.seed) {
      return Refused(std::move(line),
                     "--seed takes a whole number from 0 to 18446744073709551615, "
                     "not '" +
                         Printable(value) + "'");
    }
  }
  // The exclusions are checked after the loop, so it does not matter which of the two options came
  // first.
  if (line.host && line.join) {
    return Refused(std::move(line), "--host and --join cannot go together");
  }
  if (line.exportVideo && line.verifyReplay) {
    return Refused(std::move(line), "--export-video and --verify-replay cannot go together");
  }
  if (line.watchReplay && (line.host || line.join || line.verifyReplay || line.exportVideo)) {
    // Only one clashing option is named, in this order: with --export-video and --host both given,
    // the message speaks of --export-video.
    const char* other = line.verifyReplay  ? "--verify-replay"
                        : line.exportVideo ? "--export-video"
                        : line.host        ? "--host"
                                           : "--join";
    return Refused(std::move(line),
                   std::string("a replay file to watch and ") + other + " cannot go together");
  }
  // --version and --help go before the headless actions: "--verify-replay a.replay --version"
  // prints the version and plays nothing. Options that exclude one another have been refused by
  // then, even beside --help.
  if (answer) {
    line.action = *answer;
  } else if (line.verifyReplay) {
    line.action = CommandLineAction::VerifyReplay;
  } else if (line.exportVideo) {
    line.action = CommandLineAction::ExportVideo;
  }
  return line;
}

std::string VersionLine() { return "Skorvane! " + std::string(VersionText); }

std::string UsageText() {
  return "usage: skorvane [--seed N] [--scale N] [--verify-replay FILE] [--trace-hashes FILE]\n"
         "                [--export-video FILE OUT.webm] [--host [PORT] | --join HOST[:PORT]]\n"
         "                [--version] [--help] [FILE.replay]\n"
         "  --seed N   seed the opponent's random source with N (0 to 18446744073709551615),\n"
         "             so that it makes the same draws every run; the clock seeds it otherwise\n"
         "  --scale N  show the game N times its size (1 to 16, at most what fits the\n"
         "             screen) for this run; without it the zoom last chosen with\n"
         "             Ctrl+Plus, Ctrl+Minus or Ctrl+0\n"
         "  --verify-replay FILE\n"
         "             play the replay FILE through the game's rules without a window and\n"
         "             say whether it ends as it claims (exit 0), not (1), or cannot be read (2)\n"
         "  --export-video FILE OUT.webm\n"
         "             write the replay FILE as a WebM video (VP9 and Opus) to OUT.webm\n"
         "             without a window, as the watch window shows it, with its sounds\n"
         "             (at --scale N times the size; 1 when not given); exit 0 when\n"
         "             written, 1 when it cannot be written, 2 when FILE cannot be played\n"
         "  --trace-hashes FILE\n"
         "             write a digest of the state after every tick to FILE (for tests)\n"
         "  --host [PORT]\n"
         "             open Game > Play a Friend and wait for the friend on PORT (1 to 65535,\n"
         "             47207 when not given)\n"
         "  --join HOST[:PORT]\n"
         "             open Game > Play a Friend and connect to the friend at HOST (a name or\n"
         "             an IPv4 address; the port 47207 when not given)\n"
         "  FILE.replay\n"
         "             watch the replay FILE in the window (in the copy already running,\n"
         "             when there is one)\n"
         "  --version  print the version and exit\n"
         "  --help     print this help and exit\n";
}

// There is no default case, so a compiler that checks switches over enums can point out an action
// added later. Refuse breaks out to the return at the end.
std::optional<EarlyExit> EarlyExitFor(const CommandLine& line) {
  switch (line.action) {
    case CommandLineAction::Run:
    // Verifying has no ready text to print; AnswerEarly deals with it before it calls this
    // function.
    case CommandLineAction::VerifyReplay:
    case CommandLineAction::ExportVideo:
      return std::nullopt;
    case CommandLineAction::PrintVersion:
      return EarlyExit{.out = VersionLine() + "\n", .err = {}, .status = 0};
    case CommandLineAction::PrintHelp:
      return EarlyExit{.out = UsageText(), .err = {}, .status = 0};
    case CommandLineAction::Refuse:
      break;
  }
  return EarlyExit{.out = {}, .err = "skorvane: " + line.error + "\n" + UsageText(), .status = 2};
}

namespace {

// Plays the replay headless; no window, no display, no Qt application.
int VerifyReplayFile(const CommandLine& line) {
  // The digest file is opened before the replay is touched: if it cannot be written, the run ends
  // with the unreadable status and nothing is played. Opening with "w" empties a file that is
  // already there.
  std::FILE* hashes = nullptr;
  if (line.traceHashes) {
    hashes = std::fopen(line.traceHashes->c_str(), "w");
    if (hashes == nullptr) {
      std::fprintf(stderr, "skorvane: cannot write %s\n", Printable(*line.traceHashes).c_str());
      return replay::UnreadableStatus;
    }
  }
  // The log is built even without a file, but VerifyReplay is given a null pointer then and not
  // the log.
  replay::FileHashLog log(hashes);
  const int status =
      replay::VerifyReplay(*line.verifyReplay, stdout, stderr, hashes ? &log : nullptr);
  if (hashes != nullptr) std::fclose(hashes);
  return status;
}

}  // namespace

// Verifying must be asked about first: EarlyExitFor gives nullopt for it, which would tell the
// caller to go on and start the game.
std::optional<int> AnswerEarly(const CommandLine& line) {
  if (line.action == CommandLineAction::VerifyReplay) return VerifyReplayFile(line);
  const auto early = EarlyExitFor(line);
  if (!early) return std::nullopt;
  // One of the two texts is empty in each answer, and writing an empty one prints nothing.
  std::fputs(early->out.c_str(), stdout);
  std::fputs(early->err.c_str(), stderr);
  return early->status;
}

// The positions in rest count from the first argument after the program's name, hence the + 1:
// position 2 is argv[3]. The pointers are argv's own, so argv must live as long as the result is
// used. The closing null is part of the vector, so the argument count is its size less one.
std::vector<char*> QtArguments(char** argv, const CommandLine& line) {
  std::vector<char*> qt{argv[0]};
  for (const std::size_t i : line.rest) qt.push_back(argv[i + 1]);
  qt.push_back(nullptr);
  return qt;
}

}  // namespace skorvane::ui

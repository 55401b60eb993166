#pragma once
// netmatch: a whole match between two players in one process, the host and
// the guest each through its own end of a link -- a simulated network in
// virtual time, or real ENet sockets on localhost -- with scripted players.
//
// The script (standard input) is matchtrace's, each line with `host` or
// `guest` in front: `host move rink 120 300`, `guest autoanswer 1000`. Script
// time 0 is each side's first tick after the handshake; each side's wait, at
// and autoanswer count in its own match time. A guest's `move rink X Y` is on
// the guest's turned rink. A line's input goes to the first tick at or after
// its time, plus the input delay; an answer closes the box the rules have
// open at that tick; `autoanswer MS` closes each box MS after the tick that
// opened it. The match ends as if a player had left at the first tick after
// the script's last line, unless it ends before.
//
// Standard output: one line per tick both sides confirmed,
// `N host=DIGEST guest=DIGEST`, then
// `summary ticks=N equal=yes|no rollbacks=R deepest=D bytes=H,G`.
// Diagnostics go to standard error. Exit 0 when every digest agrees, 1 when
// they do not (or the sides' replays differ), 2 for a bad script or option.
// With --udp-host PORT or --udp-join HOST:PORT the program plays one side
// only, against another netmatch playing the other.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "net/sim_network.h"

namespace skorvane::netmatch {

inline constexpr int AgreedStatus = 0;
inline constexpr int DesyncStatus = 1;
inline constexpr int BadScriptStatus = 2;

struct Options {
  net::NetworkConditions network;
  int inputDelay = -1;  // -1: the game's default
  std::optional<std::string> replayOut;
  bool udp = false;
  // One side only, in a program of its own, over real sockets: the host
  // listening on a port, or the guest joining host:port. Each prints its own
  // side's lines (`N host=DIGEST` or `N guest=DIGEST`) and
  // `summary ticks=N side=host|guest end=WORD`.
  std::optional<std::uint16_t> hostPort;
  std::optional<std::string> joinAddress;
};

// Reads the options (argv without the program's name); false with the reason.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// What a run came to, beside what it printed.
struct RunResult {
  int status = BadScriptStatus;
  std::int64_t ticks = 0;
  std::int64_t rollbacks = 0;
  std::int64_t deepest = 0;
  std::size_t hostBytes = 0;
  std::size_t guestBytes = 0;
  std::int64_t ms = 0;  // the match's length on the link's clock
  int hostBoxes = 0;    // boxes the rules opened on each side
  int guestBoxes = 0;
  std::string replayText;  // the host's replay (the guest's when it is the same)
};

RunResult Play(std::istream& script, const Options& options, std::ostream& out, std::ostream& err);

int Run(std::istream& script, const Options& options, std::ostream& out, std::ostream& err);

}  // namespace skorvane::netmatch

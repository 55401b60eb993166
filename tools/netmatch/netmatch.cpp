/*
 * Plays a scripted match between two network sessions and checks that they agree. Play splits the
 * script by side, works out the tick to leave at and gives each side a Player; Turns lets the
 * players go on one after the other, with a world step between rounds that moves the clock both
 * read. Each Player feeds its cues to its NetSession and gathers the digests the session confirms.
 * When both have returned, Play compares digests and replay texts and sets the status. With a host
 * port or a join address a single Player runs against another program, and nothing is compared
 * here.
 */
#include "tools/netmatch/netmatch.h"

#include <array>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

#include "net/enet_link.h"
#include "net/enet_pipe.h"
#include "net/local_hello.h"
#include "net/net_session.h"
#include "net/sim_pipe.h"
#include "replay/replay_text.h"
#include "tools/matchtrace/script.h"
#include "tools/netmatch/turns.h"
#include "tools/trace/script_words.h"

namespace skorvane::netmatch {

namespace {

constexpr std::int64_t TickMs = SimulationIntervalMs;
// The simulated world moves on in steps of this many milliseconds.
constexpr std::int64_t WorldStepMs = 5;
// A run that goes on past this much of the link's time has stalled.
constexpr std::int64_t LimitMs = std::int64_t{60} * 60 * 1000;
// Counted on the link's clock, so over the simulated network it is virtual time. A host in a
// program of its own waits 30'000 ms instead.
constexpr std::int64_t HandshakeLimitMs = 10'000;

// One side's script, read whole before the match.
struct Cue {
  // Script time, not yet a tick: Drive rounds it up and adds the input delay.
  std::int64_t ms = 0;
  std::uint64_t line = 0;
  MatchInput input;
};
// Stands from its time until a later entry takes over.
struct AutoAnswer {
  std::int64_t from = 0;
  std::optional<std::int64_t> ms;  // none: off
};
struct SideScript {
  std::vector<Cue> cues;
  std::vector<AutoAnswer> autoAnswers;
  // The latest stamp of the side's lines, wait and at included, so a closing wait makes the match
  // longer.
  std::int64_t lastMs = 0;
};

// Thrown inside a side when the run has stopped, to leave its loops.
struct RunStopped {};

// The whole text has to be the number: empty text leaves end at the start and "12ms" leaves it at
// the m, and both are refused. strtod also reads nan and inf, which isfinite turns away. The
// bounds are inclusive, and value is overwritten even when the result is false.
bool ParseNumber(const std::string& text, double low, double high, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && std::isfinite(value) && value >= low &&
         value <= high;
}

// Splits the script by its first words, each side's lines kept at their line
// numbers (the other side's are blank there), and reads both.
bool ReadScripts(std::istream& in, std::array<SideScript, 2>& sides, std::ostream& err) {
  std::array<std::string, 2> texts;
  std::string line;
  std::uint64_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string_view> tokens = trace::Tokens(line);
    // A comment goes to both sides as a blank line, so it needs no host or guest in front.
    const bool comment = !tokens.empty() && tokens[0].starts_with('#');
    int side = -1;
    std::string rest;
    if (!tokens.empty() && !comment) {
      if (tokens[0] == "host") {
        side = 0;
      } else if (tokens[0] == "guest") {
        side = 1;
      } else {
        err << "netmatch: line " << number << ": a line begins with host or guest\n";
        return false;
      }
      // Only blanks can stand before the first word, so what find meets first is that word. "host
      // wait 5" leaves " wait 5".
      const std::size_t at = line.find(tokens[0]) + tokens[0].size();
      rest = line.substr(at);
      // Script would skip a bare "host" as a blank line, so it is refused here.
      if (trace::Tokens(rest).empty()) {
        err << "netmatch: line " << number << ": nothing after " << tokens[0] << "\n";
        return false;
      }
    }
    for (int s = 0; s < 2; ++s)
      texts[static_cast<std::size_t>(s)] += (s == side ? rest : "") + "\n";
  }
  for (int s = 0; s < 2; ++s) {
    std::istringstream text(texts[static_cast<std::size_t>(s)]);
    matchtrace::Script script(text);
    SideScript& side = sides[static_cast<std::size_t>(s)];
    try {
      while (script.Peek() != nullptr) {
        const matchtrace::ScriptLine l = script.Take();
        side.lastMs = std::max(side.lastMs, l.stamp);
        switch (l.command) {
          case matchtrace::Command::Record:
          case matchtrace::Command::Draws:
            err << "netmatch: line " << l.number << ": " << l.written
                << ": a match between two players has no records and no draws\n";
            return false;
          // Nothing to queue: the time these lines moved is already in the stamps of the lines
          // after them and in lastMs.
          case matchtrace::Command::Wait:
          case matchtrace::Command::At:
            break;
          case matchtrace::Command::Input:
            side.cues.push_back(Cue{l.stamp, l.number, *l.input});
            break;
          // An answer is a cue like any other input. A name given with answer or autoanswer is not
          // carried over.
          case matchtrace::Command::Answer:
            side.cues.push_back(Cue{l.stamp, l.number, BoxAnswered{}});
            break;
          case matchtrace::Command::AutoAnswer:
            side.autoAnswers.push_back(AutoAnswer{l.stamp, l.ms});
            break;
          case matchtrace::Command::AutoAnswerOff:
            side.autoAnswers.push_back(AutoAnswer{l.stamp, std::nullopt});
            break;
        }
      }
    } catch (const trace::BadLine& bad) {
      // A line that does not read yields no ScriptLine to take the number from, so the Script is
      // asked.
      err << "netmatch: line " << script.LineNumber() << ": " << bad.reason << "\n";
      return false;
    }
  }
  return true;
}

net::Hello HelloOf(const std::string& name) { return net::LocalHello(name); }

// A scripted player on one side: its script, its end of the link, its session.
class Player final : public net::SessionOwner {
 public:
  // The script, options, turns and err are held by reference and must outlive the player.
  Player(int side, const SideScript& script, const Options& options, Turns& turns,
         std::function<std::int64_t()> clock, std::ostream& err)
      : side_(side),
        script_(script),
        options_(options),
        turns_(turns),
        clock_(std::move(clock)),
        err_(err) {
    lingerMs_ = options.udp ? 2000 : 0;
  }

  // Filled on the player's thread and read after Turns::Run has joined it. The map keeps the ticks
  // in order for printing.
  std::map<std::int64_t, std::uint64_t> digests;
  // Null until the handshake is through, and still null if it failed.
  std::unique_ptr<net::NetSession> session;
  int boxes = 0;
  bool handshakeFailed = false;

  // `linkSaidHellos`: the ENet link has had its own handshake already.
  void Play(net::PeerPipe& pipe, std::int64_t leaveTick, bool linkSaidHellos) {
    // The handshake over the simulated network: each side's hello, compared.
    if (!linkSaidHellos) pipe.Send(HelloOf(side_ == 0 ? "host" : "guest"));
    const std::int64_t began = clock_();
    while (!linkSaidHellos) {
      // Takes one message a turn; one that is not a hello is dropped.
      if (std::optional<net::Message> m = pipe.Receive()) {
        if (const auto* hello = std::get_if<net::Hello>(&*m)) {
          // The local hello is built with the other side's name, so that "host" against "guest"
          // does not itself count as a difference.
          if (net::CompareHellos(HelloOf(hello->name), *hello).Any()) {
            err_ << "netmatch: the hellos differ\n";
            handshakeFailed = true;
            return;
          }
          break;
        }
      }
      if (turns_.Stopped() || clock_() - began > HandshakeLimitMs) {
        err_ << "netmatch: " << Name() << ": no hello from the other side\n";
        handshakeFailed = true;
        return;
      }
      turns_.Wait(side_);
    }
    net::SessionConfig config;
    config.side = side_ == 0 ? net::Side::Host : net::Side::Guest;
    // A negative option leaves the config's own default. delay_ is then read back from the config,
    // so that Drive counts with the same delay as the session.
    if (options_.inputDelay >= 0) config.inputDelay = options_.inputDelay;
    config.hostName = "host";
    config.guestName = "guest";
    delay_ = config.inputDelay;
    session = std::make_unique<net::NetSession>(config, pipe, *this);
    Drive();  // the first lines, before tick 0's inputs are fixed
    session->Start(clock_());
    session->Leave(leaveTick);
    try {
      while (!session->Closed()) {
        // Due cues go in before Service, so that they are with the session when it moves on.
        Drive();
        session->Service(clock_());
        // Closed is looked at before Stopped, so a session that closes in the very turn the run is
        // stopped is not reported as stopped.
        if (session->Closed()) break;
        if (turns_.Stopped()) throw RunStopped{};
        turns_.Wait(side_);
      }
    } catch (const RunStopped&) {
      // Reached by the throw above or by the one in WaitInBox. The session is kept, and with it
      // the digests confirmed so far.
      err_ << "netmatch: " << Name() << ": stopped after " << LimitMs << " ms of the link's time\n";
    }
    // A real link is kept serviced a moment after the bye, until it has
    // disconnected, so that the friend hears the end at once.
    const std::int64_t closed = clock_();
    while (lingerMs_ > 0 && !pipe.Gone() && clock_() - closed < lingerMs_ && !turns_.Stopped()) {
      // The messages are thrown away, as the closed session has no more use for them; the calls
      // only keep the link going.
      while (pipe.Receive()) {
      }
      turns_.Wait(side_);
    }
  }

  // SessionOwner
  void WaitInBox() override {
    // Does for an open box what Play's loop does otherwise. The due cues come first, since the
    // answer may be among them, and passing the turn on lets the clock and the other side move.
    // RunStopped leaves through the session's own code and is caught in Play.
    Drive();
    if (turns_.Stopped()) throw RunStopped{};
    turns_.Wait(side_);
    session->Service(clock_());
  }
  void BoxOpened(std::string_view) override {
    ++boxes;
    // Answered by the autoanswer standing at the tick that opened it.
    const std::int64_t openedMs = session->Kit().scheduler.Now();
    // The last entry in script order that had begun by then wins, and an off entry sets this back
    // to none. With 1000 from time 0 and off from 5000, a box opened at 4000 is answered after
    // 1000 ms and one opened at 6000 is not.
    std::optional<std::int64_t> after;
    for (const AutoAnswer& a : script_.autoAnswers) {
      if (a.from <= openedMs) after = a.ms;
    }
    if (!after) return;
    // The wait is rounded up to whole ticks. If TickMs were 10, a box opened at 200 with a wait of
    // 25 would be answered at tick 20 + 3 = 23. No input delay is added here, unlike in Drive.
    const std::int64_t tick = openedMs / TickMs + (*after + TickMs - 1) / TickMs;
    if (!session->LocalInputAt(tick, BoxAnswered{})) {
      err_ << "netmatch: " << Name() << ": an autoanswer came after its tick " << tick << "\n";
    }
  }
  void Confirmed(std::int64_t tick, std::uint64_t digest) override { digests[tick] = digest; }
  void Ended(net::SessionEnd how) override {
    err_ << "netmatch: " << Name() << ": " << net::Describe(how) << " after tick "
         << session->ConfirmedThrough() << "\n";
  }

 private:
  const char* Name() const { return side_ == 0 ? "host" : "guest"; }

  // Hands the session each cue a slot before its time: it goes to the first
  // tick at or after its time, plus the input delay.
  void Drive() {
    // Stops at the first cue that is not due, so cues go out in script order. A cue is used up
    // even when the session refuses its tick; that is reported and the match goes on.
    while (next_ < script_.cues.size() && script_.cues[next_].ms <= session->ClockMs() + TickMs) {
      const Cue& cue = script_.cues[next_++];
      // Rounded up, so an input is not early. If TickMs were 10, a cue at 25 with a delay of 3
      // would go to tick 3 + 3 = 6.
      const std::int64_t tick = (cue.ms + TickMs - 1) / TickMs + delay_;
      if (!session->LocalInputAt(tick, cue.input)) {
        err_ << "netmatch: " << Name() << ": line " << cue.line << " came after its tick " << tick
             << "\n";
      }
    }
  }

  int side_;
  const SideScript& script_;
  const Options& options_;
  Turns& turns_;
  // Moves only in the world's turn, so it stands still for the whole of a side's turn.
  std::function<std::int64_t()> clock_;
  std::ostream& err_;
  // The first cue not yet handed over.
  std::size_t next_ = 0;
  int delay_ = 0;
  std::int64_t lingerMs_ = 0;
};

}  // namespace

// Each option but --udp takes the argument after it, whatever that looks like. A repeated option
// keeps its last value, and a false return can leave options partly filled in.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--udp") {
      options.udp = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    const std::string& v = args[++i];
    double n = 0;
    // Reads v into n, or sets error to the option, its value and the range.
    auto number = [&](double low, double high) {
      if (ParseNumber(v, low, high, n)) return true;
      error = a;
      error += ' ';
      error += v;
      error += ": not a number in ";
      error += std::to_string(static_cast<long long>(low));
      error += "..";
      error += std::to_string(static_cast<long long>(high));
      return false;
    };
    if (a == "--delay") {
      if (!number(0, 10'000)) return false;
      // A fraction is cut off: 2.7 becomes 2 ms.
      options.network.delayMs = static_cast<std::int64_t>(n);
    } else if (a == "--jitter") {
      if (!number(0, 10'000)) return false;
      options.network.jitterMs = static_cast<std::int64_t>(n);
    } else if (a == "--loss") {
      if (!number(0, 100)) return false;
      options.network.lossPercent = n;
    } else if (a == "--duplicate") {
      if (!number(0, 100)) return false;
      options.network.duplicatePercent = n;
    } else if (a == "--reorder") {
      if (!number(0, 100)) return false;
      options.network.reorderPercent = n;
    } else if (a == "--seed") {
      // The bound lies below 2^53, about 9.007e15, so each whole seed up to it passes through the
      // double unchanged.
      if (!number(0, 9.0e15)) return false;
      options.network.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--input-delay") {
      // Here a fraction is refused, not cut off: 2.5 differs from its floor. The message replaces
      // the one number() has set.
      if (!number(0, net::MaxInputDelay) || n != std::floor(n)) {
        error = "--input-delay " + v + ": a whole number of ticks in 0.." +
                std::to_string(net::MaxInputDelay);
        return false;
      }
      options.inputDelay = static_cast<int>(n);
    } else if (a == "--replay-out") {
      options.replayOut = v;
    } else if (a == "--udp-host") {
      if (!number(1, 65535)) return false;
      options.hostPort = static_cast<std::uint16_t>(n);
    } else if (a == "--udp-join") {
      // The last colon divides host from port, so a host may hold colons itself: "::1:5000" is
      // host "::1" and port 5000. A colon at 0 would leave the host empty.
      const std::size_t colon = v.rfind(':');
      double port = 0;
      if (colon == std::string::npos || colon == 0 ||
          !ParseNumber(v.substr(colon + 1), 1, 65535, port)) {
        error = "--udp-join " + v + ": HOST:PORT";
        return false;
      }
      options.joinAddress = v;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

namespace {

// One side in a program of its own, over real sockets.
RunResult PlayOneSide(const std::array<SideScript, 2>& scripts, std::int64_t leaveTick,
                      const Options& options, std::ostream& out, std::ostream& err) {
  RunResult result;
  // The script has been read by now, so the early returns below report a failed run and not the
  // default, a bad script.
  result.status = DesyncStatus;
  // A host port decides the side, even if a join address is given too.
  const int side = options.hostPort ? 0 : 1;
  const char* name = side == 0 ? "host" : "guest";
  std::string error;
  std::unique_ptr<net::EnetLink> link;
  if (side == 0) {
    link = net::EnetLink::Listen(HelloOf(name), *options.hostPort, error);
  } else {
    const std::string& a = *options.joinAddress;
    const std::size_t colon = a.rfind(':');
    link =
        net::EnetLink::Connect(HelloOf(name), a.substr(0, colon),
                               static_cast<std::uint16_t>(std::stoi(a.substr(colon + 1))), error);
  }
  if (!link) {
    err << "netmatch: " << name << ": " << error << "\n";
    return result;
  }
  const auto began = std::chrono::steady_clock::now();
  const auto realClock = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 began)
        .count();
  };
  // The handshake: the host waits for its guest a while.
  const std::int64_t waitMs = side == 0 ? 30'000 : HandshakeLimitMs;
  while (!link->Joined() && realClock() < waitMs) {
    if (const std::optional<net::LinkEvent> e = link->Poll(5)) {
      // Either event ends the wait at once, for the host as well, instead of letting the time run
      // out.
      if (e->kind == net::LinkEvent::Kind::Refused || e->kind == net::LinkEvent::Kind::Malformed) {
        err << "netmatch: " << name << ": the other side refused\n";
        return result;
      }
    }
  }
  if (!link->Joined()) {
    err << "netmatch: " << name << ": no other side joined\n";
    return result;
  }
  net::EnetPipe pipe(*link);
  Turns turns;
  std::int64_t clockMs = realClock();
  Player player(
      side, scripts[static_cast<std::size_t>(side)], options, turns, [&clockMs] { return clockMs; },
      err);
  // Turns wants two bodies. The empty one returns in its first turn and is passed over from then
  // on.
  const Turns::Body none = [](int) {};
  const Turns::Body mine = [&](int) { player.Play(pipe, leaveTick, true); };
  turns.Run(
      side == 0 ? std::array<Turns::Body, 2>{mine, none} : std::array<Turns::Body, 2>{none, mine},
      [&](std::int64_t) {
        // A world turn counts as 1 ms towards LimitMs and sleeps at least that long, so the limit
        // is not reached before an hour of real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        clockMs = realClock();
      },
      1, LimitMs);
  if (!player.session) return result;
  // Room for the longest line: 20 characters of tick, a space, "guest=", 16 digits, the newline
  // and the final zero make 45.
  char text[64];
  for (const auto& [tick, digest] : player.digests) {
    std::snprintf(text, sizeof text, "%" PRId64 " %s=%016" PRIX64 "\n", tick, name, digest);
    out << text;
    ++result.ticks;
  }
  const net::SessionEnd end = player.session->End();
  out << "summary ticks=" << result.ticks << " side=" << name
      << " end=" << replay::EndWord(player.session->Recording().claim.end) << "\n";
  result.replayText = replay::WriteReplayText(player.session->Recording());
  if (options.replayOut) {
    std::ofstream file(*options.replayOut, std::ios::binary | std::ios::trunc);
    file << result.replayText;
  }
  // There are no digests from the other side to compare, so the way the session ended decides: a
  // desync or a silent friend is 1, another end 0.
  result.status = end == net::SessionEnd::Desync || end == net::SessionEnd::FriendSilent
                      ? DesyncStatus
                      : AgreedStatus;
  return result;
}

}  // namespace

RunResult Play(std::istream& in, const Options& options, std::ostream& out, std::ostream& err) {
  RunResult result;
  std::array<SideScript, 2> scripts;
  if (!ReadScripts(in, scripts, err)) return result;
  const int delay = options.inputDelay >= 0 ? options.inputDelay : net::DefaultInputDelay;
  // The match ends at the first tick after the script's last line.
  const std::int64_t lastMs = std::max(scripts[0].lastMs, scripts[1].lastMs);
  // One tick past the last that a line at lastMs can reach. If TickMs were 10, lastMs 25 and delay
  // 3 would give 3 + 3 + 1 = 7, the last input being at tick 6.
  const std::int64_t leaveTick = (lastMs + TickMs - 1) / TickMs + delay + 1;
  if (options.hostPort || options.joinAddress) {
    return PlayOneSide(scripts, leaveTick, options, out, err);
  }

  Turns turns;
  // Shared by both players through clock and written only in the world step, while both are
  // waiting for their turn.
  std::int64_t clockMs = 0;
  const auto clock = [&clockMs] { return clockMs; };
  std::array<std::unique_ptr<Player>, 2> players;
  for (int s = 0; s < 2; ++s) {
    players[static_cast<std::size_t>(s)] = std::make_unique<Player>(
        s, scripts[static_cast<std::size_t>(s)], options, turns, clock, err);
  }

  std::array<std::size_t, 2> bytes{};
  if (!options.udp) {
    net::SimPipePair pipes(options.network);
    std::array<net::PeerPipe*, 2> ends{&pipes.Host(), &pipes.Guest()};
    const Turns::Body body = [&](int side) {
      const auto s = static_cast<std::size_t>(side);
      players[s]->Play(*ends[s], leaveTick, false);
    };
    turns.Run(
        {body, body},
        [&](std::int64_t now) {
          // Clock and network move together, so both sides act on the same instant in a round. The
          // first call comes before either side has had a turn.
          clockMs = now;
          pipes.AdvanceTo(now);
        },
        WorldStepMs, LimitMs);
    // Read here because the pipes end with this block, while the players live on.
    bytes = {pipes.Host().BytesSent(), pipes.Guest().BytesSent()};
  } else {
    // Real sockets on localhost, on the steady clock.
    std::string error;
    // Port 0 lets the system pick a free port, which the guest then gets from host->Port().
    std::unique_ptr<net::EnetLink> host = net::EnetLink::Listen(HelloOf("host"), 0, error);
    if (!host) {
      err << "netmatch: cannot listen: " << error << "\n";
      return result;
    }
    std::unique_ptr<net::EnetLink> guest =
        net::EnetLink::Connect(HelloOf("guest"), "127.0.0.1", host->Port(), error);
    if (!guest) {
      err << "netmatch: cannot connect: " << error << "\n";
      return result;
    }
    const auto began = std::chrono::steady_clock::now();
    const auto realClock = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - began)
          .count();
    };
    // ENet's own handshake first: both links joined.
    while (!(host->Joined() && guest->Joined()) && realClock() < HandshakeLimitMs) {
      // One thread serves both ends in turn, as neither can finish the handshake while the other
      // stands still.
      host->Poll(1);
      guest->Poll(1);
    }
    if (!(host->Joined() && guest->Joined())) {
      err << "netmatch: the two sides did not join over localhost\n";
      return result;
    }
    net::EnetPipe hostPipe(*host);
    net::EnetPipe guestPipe(*guest);
    std::array<net::PeerPipe*, 2> ends{&hostPipe, &guestPipe};
    const Turns::Body body = [&](int side) {
      const auto s = static_cast<std::size_t>(side);
      players[s]->Play(*ends[s], leaveTick, true);
    };
    turns.Run(
        {body, body},
        [&](std::int64_t) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          clockMs = realClock();
        },
        1, LimitMs);
    bytes = {hostPipe.BytesSent(), guestPipe.BytesSent()};
  }

  Player& host = *players[0];
  Player& guest = *players[1];
  if (host.handshakeFailed || guest.handshakeFailed || !host.session || !guest.session) {
    result.status = DesyncStatus;
    return result;
  }
  // Equal counts, together with each host tick being found among the guest's, mean that both
  // confirmed the same ticks.
  bool equal = host.digests.size() == guest.digests.size();
  char text[96];
  for (const auto& [tick, digest] : host.digests) {
    const auto theirs = guest.digests.find(tick);
    // A tick only the host confirmed fails the run, but is neither printed nor counted.
    if (theirs == guest.digests.end()) {
      equal = false;
      continue;
    }
    if (theirs->second != digest) equal = false;
    std::snprintf(text, sizeof text, "%" PRId64 " host=%016" PRIX64 " guest=%016" PRIX64 "\n", tick,
                  digest, theirs->second);
    out << text;
    ++result.ticks;
  }
  const std::string hostReplay = replay::WriteReplayText(host.session->Recording());
  const std::string guestReplay = replay::WriteReplayText(guest.session->Recording());
  // Fails the run even when all the digests agree.
  if (hostReplay != guestReplay) {
    err << "netmatch: the guest's replay is not the host's\n";
    equal = false;
  }
  const net::SessionCounts& hc = host.session->Counts();
  const net::SessionCounts& gc = guest.session->Counts();
  // Rollbacks are added up over both sides, while deepest is the larger of the two.
  result.rollbacks = hc.rollbacks + gc.rollbacks;
  result.deepest = std::max(hc.deepest, gc.deepest);
  result.hostBytes = bytes[0];
  result.guestBytes = bytes[1];
  result.ms = clockMs;
  result.hostBoxes = host.boxes;
  result.guestBoxes = guest.boxes;
  result.replayText = hostReplay;
  out << "summary ticks=" << result.ticks << " equal=" << (equal ? "yes" : "no")
      << " rollbacks=" << result.rollbacks << " deepest=" << result.deepest
      << " bytes=" << result.hostBytes << "," << result.guestBytes << "\n";
  result.status = equal ? AgreedStatus : DesyncStatus;
  // A run that did not agree leaves an existing file as it was.
  if (options.replayOut && equal) {
    std::ofstream file(*options.replayOut, std::ios::binary | std::ios::trunc);
    file << hostReplay;
    // Flushing brings a failed write to light while the status can still change; the summary has
    // been printed by then.
    if (!file.flush()) {
      err << "netmatch: cannot write " << *options.replayOut << "\n";
      result.status = DesyncStatus;
    }
  }
  return result;
}

int Run(std::istream& script, const Options& options, std::ostream& out, std::ostream& err) {
  return Play(script, options, out, err).status;
}

}  // namespace skorvane::netmatch

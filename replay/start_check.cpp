#include "replay/start_check.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "match/match_state.h"
#include "match/player_input.h"
#include "match/state_fields.h"
#include "records/ini_file.h"
#include "records/records_store.h"
#include "replay/network_start.h"
#include "replay/replay_player.h"
#include "sim/numbers.h"
#include "sim/rink_model.h"

namespace skorvane::replay {

namespace {

// How far a mallet can be from where it stood a tick before, along each axis.
// The player's takes the pointer target, (0, 0) before any move and inside its
// half after one; its velocity is the move over a tick.
constexpr double PlayerReachX = PlayerMaxX;
constexpr double PlayerReachY = PlayerMaxY;
// The opponent's stands within 15..225 across and 15..185 down at the tuned
// levels; at level 2 within 30..210, or onto the puck's x (10..230), and
// 15..185 down. The reset and the face-off put it at 120, 40.
constexpr double OpponentMinX = PuckMinX, OpponentMaxX = PuckMaxX;
constexpr double OpponentMinY = 15, OpponentMaxY = 185;

// The opponent's memory: where its targets can lie (0 until it first picks
// one): on the puck's place or within the bounds its decisions clamp to.
constexpr std::int32_t IntentMinX = 10, IntentMaxX = 230;
constexpr std::int32_t IntentMinY = 10, IntentMaxY = 200;  // a puck above the centre line

// The name entry's line takes at most 32767 UTF-16 units, each at most three
// bytes of UTF-8.
constexpr std::size_t MaxNameBytes = std::size_t{3} * 32767;

bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// m:ss, as the clock writes it.
std::string ClockText(int seconds) {
  std::string text = std::to_string(seconds / 60) + ':';
  if (seconds % 60 < 10) text += '0';
  return text + std::to_string(seconds % 60);
}

// The rink as the match reset leaves it.
RinkModel ResetRink() {
  RinkModel model;
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  return model;
}

// A mallet's velocity as a tick sets it (the move since the tick before over
// the tick's time, its speed from the two) or as a contact leaves it (all 0).
bool TickVelocity(const Mallet& m, double reachX, double reachY) {
  const float maxVX = Store(reachX / D(TickTime));
  const float maxVY = Store(reachY / D(TickTime));
  if (!(std::fabs(m.VX) <= maxVX && std::fabs(m.VY) <= maxVY)) return false;
  // A mallet that has not moved gets +0 (x - x is +0), never -0.
  if ((m.VX == 0 && std::signbit(m.VX)) || (m.VY == 0 && std::signbit(m.VY))) return false;
  return Same(m.Speed, Store(std::sqrt(D(m.VX) * m.VX + D(m.VY) * m.VY)));
}

bool SamePlace(const Mallet& m, const Mallet& at) {
  return Same(m.X, at.X) && Same(m.Y, at.Y) && Same(m.SubX, at.SubX) && Same(m.SubY, at.SubY);
}

bool SamePuck(const Puck& p, const Puck& at) {
  return Same(p.X, at.X) && Same(p.Y, at.Y) && Same(p.VX, at.VX) && Same(p.VY, at.VY);
}

// (0, 0) before the pointer has moved, else a place in the player's half.
bool PointerPlace(float x, float y) {
  if (Same(x, 0) && Same(y, 0)) return true;
  return Within(x, PlayerMinX, PlayerMaxX) && Within(y, PlayerMinY, PlayerMaxY);
}

bool OnRink(float x, float y) { return Within(x, 0, RinkWidth) && Within(y, 0, RinkHeight); }

// The opponent's memory as its decisions leave it. A target is 0 until one is
// picked. The flags: a walk under way may be a strike (fast) and may make the
// mallet ready when it arrives; an arrival ends the walk, ready or not; a
// strike that has arrived stays fast until the next decision. Six of the
// sixteen combinations, then.
bool ReachableIntent(const OpponentIntent& i) {
  const auto target = [](std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v == 0 || (v >= lo && v <= hi);
  };
  if (!target(i.TargetX, IntentMinX, IntentMaxX) || !target(i.TargetY, IntentMinY, IntentMaxY))
    return false;
  if (i.ReadyOnArrival && (!i.Moving || i.Fast)) return false;
  if (i.StrikeReady && (i.Moving || i.Fast)) return false;
  return true;
}

// What the match reset leaves of the match's own state.
bool IdleMatch(const MatchState& m) {
  return m.PlayState == PlayStatus::Idle && m.ElapsedSeconds == 0 &&
         m.MatchSeconds == MatchLengthSeconds && m.PlayerScore == 0 && m.OpponentScore == 0;
}

bool CommonMatch(const MatchState& m) {
  return m.Level >= 0 && m.Level < LevelCount &&
         (m.LastScorer == Goal::ForPlayer || m.LastScorer == Goal::ForOpponent) &&
         m.CountdownStep >= 0 && m.CountdownStep <= 4;
}

// A match under way: the clock short of running out, neither side at 7.
bool RunningMatch(const MatchState& m) {
  return (m.PlayState == PlayStatus::Running || m.PlayState == PlayStatus::Paused) &&
         m.MatchSeconds == MatchLengthSeconds && m.ElapsedSeconds >= 0 &&
         m.ElapsedSeconds <= MatchLengthSeconds && m.PlayerScore >= 0 &&
         m.PlayerScore < WinningGoals && m.OpponentScore >= 0 && m.OpponentScore < WinningGoals;
}

// The record a win sets: 7 goals, fewer against, the clock's text, and the
// name typed, if the name entry took one.
bool WinRecord(const std::string& text) {
  for (int against = 0; against < WinningGoals; ++against) {
    for (int left = 0; left <= MatchLengthSeconds; ++left) {
      const std::string record = FormatRecord(WinningGoals, against, ClockText(left));
      if (!text.starts_with(record)) continue;
      if (text.size() == record.size()) return true;
      if (text[record.size()] == ' ' && text.size() - record.size() - 1 <= MaxNameBytes)
        return true;
    }
  }
  return false;
}

// The line of the first item, in file order, that the game cannot begin a
// match with.
std::optional<std::size_t> FirstUnstartableLine(const Replay& replay) {
  const StartState& s = replay.start;
  // Only Start begins a match from one under way; a press begins one only
  // while idle, and a first call of any other kind finds the match idle too
  // (it cannot begin one: the playback refuses what follows it).
  const bool byStart = !replay.events.empty() && Is<StartCommand>(replay.events.front());
  const bool idle = !byStart || s.match.PlayState == PlayStatus::Idle;

  if (s.random.drawn > MaxDrawn) return SeedLine;
  for (int level = 0; level < LevelCount; ++level) {
    if (!IsKeepableRecord(s.records[level]))
      return FirstRecordLine + static_cast<std::size_t>(level);
  }

  const RinkModel reset = ResetRink();
  const Puck& puck = s.model.puck;
  const Mallet& player = s.model.mallets[PlayerMallet];
  const Mallet& opponent = s.model.mallets[OpponentMallet];
  if (idle) {
    RinkModel clicked = reset;
    PlacePuckOnOpponent(clicked);
    if (!SamePuck(puck, reset.puck) && !SamePuck(puck, clicked.puck)) return PuckLine;
  } else if (!(Within(puck.X, PuckMinX, PuckMaxX) && Within(puck.Y, PuckMinY, PuckMaxY) &&
               std::isfinite(puck.VX) && std::isfinite(puck.VY))) {
    return PuckLine;
  }

  // Out of a match the reset's places; in one, the player's mallet stands
  // where the last tick put it, on the target, and the opponent's sub-step
  // place lies on its way from one place to the next.
  const bool playerPlaced = idle ? SamePlace(player, reset.mallets[PlayerMallet])
                                 : PointerPlace(player.X, player.Y) &&
                                       Same(player.SubX, player.X) && Same(player.SubY, player.Y);
  if (!playerPlaced || !TickVelocity(player, PlayerReachX, PlayerReachY))
    return FirstMalletLine + PlayerMallet;
  const bool opponentPlaced = idle ? SamePlace(opponent, reset.mallets[OpponentMallet])
                                   : Within(opponent.X, OpponentMinX, OpponentMaxX) &&
                                         Within(opponent.Y, OpponentMinY, OpponentMaxY) &&
                                         OnRink(opponent.SubX, opponent.SubY);
  if (!opponentPlaced ||
      !TickVelocity(opponent, OpponentMaxX - OpponentMinX, OpponentMaxY - OpponentMinY))
    return FirstMalletLine + OpponentMallet;

  if (!PointerPlace(s.model.target.X, s.model.target.Y)) return TargetLine;
  if (!ReachableIntent(s.intent)) return IntentLine;

  const MatchState& m = s.match;
  if (!CommonMatch(m) || !(idle ? IdleMatch(m) : RunningMatch(m))) return MatchLine;
  // Idle: the reset's full clock, or Time Up's "0:00" (which comes only while
  // the clock runs, after the countdown has served). In a match: the clock's
  // text, or Time Up's until the first second of the match after it.
  const bool timeShown = idle ? s.timeLeft == ClockText(MatchLengthSeconds) ||
                                    (s.timeLeft == ClockText(0) && m.CountdownStep == 0)
                              : s.timeLeft == ClockText(m.MatchSeconds - m.ElapsedSeconds) ||
                                    (s.timeLeft == ClockText(0) && m.ElapsedSeconds == 0);
  if (!timeShown) return TimeLeftLine;
  return std::nullopt;
}

// Each group of the state as the bits of its fields, in file order.
class StateBits {
 public:
  void Group(std::string_view, std::string_view, int) { groups.emplace_back(); }
  void operator()(std::string_view, float value, FieldBounds) {
    groups.back().push_back(std::bit_cast<std::uint32_t>(value));
  }
  void operator()(std::string_view, bool value, FieldBounds) { groups.back().push_back(value); }
  template <typename T>
  void operator()(std::string_view, T value, FieldBounds) {
    groups.back().push_back(static_cast<std::int64_t>(value));
  }
  std::vector<std::vector<std::int64_t>> groups;
};

StateBits BitsOf(const StartState& s) {
  StateBits bits;
  VisitState(bits, s.model, s.intent, s.match);
  return bits;
}

// The first line, in file order, where a match between two players does not
// stand at the network start; its first call is the Start at 0 ms.
std::optional<StartFault> NetworkFault(const Replay& replay) {
  const StartState& s = replay.start;
  const StartState network = NetworkStart();
  const auto fault = [&replay](std::size_t line) {
    return StartFault{LineIn(replay, line), NotNetworkStart};
  };
  if (s.random.seed != network.random.seed || s.random.drawn != network.random.drawn)
    return fault(SeedLine);
  for (int level = 0; level < LevelCount; ++level) {
    if (s.records[level] != network.records[level])
      return fault(FirstRecordLine + static_cast<std::size_t>(level));
  }
  const StateBits have = BitsOf(s);
  const StateBits want = BitsOf(network);
  // The groups lie one a line from the puck's on.
  for (std::size_t group = 0; group < want.groups.size(); ++group) {
    if (have.groups[group] != want.groups[group]) return fault(PuckLine + group);
  }
  if (s.timeLeft != network.timeLeft) return fault(TimeLeftLine);
  if (replay.events.empty() || !Is<StartCommand>(replay.events.front()) ||
      replay.events.front().ms != 0) {
    // The first event's line, or the count's when there is none.
    const std::size_t line = EventLine(replay, 0) - (replay.events.empty() ? 1 : 0);
    return StartFault{line, NotNetworkFirstCall};
  }
  return std::nullopt;
}

}  // namespace

bool IsKeepableRecord(const std::string& text) {
  if (text == NoRecordText) return true;
  // Read back from a records file as the store reads one.
  const Records loaded = RecordsFromIni(IniText("[RECORDS]\nLEVEL0=" + text + "\n"));
  if (loaded[0] == text) return true;
  return WinRecord(text);
}

std::optional<StartFault> CheckStart(const Replay& replay) {
  if (replay.network) return NetworkFault(replay);
  if (const std::optional<std::size_t> line = FirstUnstartableLine(replay))
    return StartFault{*line, NotStartable};
  return std::nullopt;
}

std::string Describe(const StartFault& fault) {
  return "line " + std::to_string(fault.line) + ": " + fault.what;
}

}  // namespace skorvane::replay

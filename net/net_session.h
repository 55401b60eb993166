#pragma once
// One side of a match between two players on two machines, kept one match by
// rollback.
//
// Time. The match runs in the rules' virtual time: tick n is the 25 ms slot
// at n x 25 ms. Each tick, the timers' calls due by its start fire first (in
// the virtual scheduler's order), then the host's inputs of the tick, then
// the guest's (the guest's pointer as the friend's); the StartCommand that
// begins the match is the first input of tick 0 on both sides. The wall clock
// only paces the ticks (one every 25 ms from the side's start), nudged now
// and then so that neither side runs ahead of the other.
//
// Inputs. The player's inputs go to the tick `inputDelay` ticks after the
// present one and are sent to the friend in every packet until acknowledged.
// The friend's inputs for ticks not yet heard are guessed: nothing (the last
// pointer target stays, no press, command or answer). The side plays on to
// the present on that guess, keeping the state after each tick; when the
// friend's real inputs for a guessed tick arrive and are not the guess, the
// state goes back to before that tick and the ticks are played again.
//
// Ticks whose inputs both sides have are confirmed: their events make the
// replay, their digests are exchanged, and a digest that differs ends the
// match. A goal or the time up is never played on a guess (the controller
// halts there): the side waits at that tick until it is confirmed. Inside a
// box the rules open, time runs in lockstep: each tick is played once both
// sides' inputs for it are in, and the box closes at the first tick at which
// both players have closed theirs.
//
// Commands. Records and Level are the player's own (the owner handles them;
// the session ignores them), the click on the time left does nothing, Help
// and About pause both (the owner opens the window on this side only), Start
// ends the match. A friend not heard from for 3 s is waited for, for 10 s
// the match ends.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "match/headless/match_snapshot.h"
#include "match/match_input.h"
#include "match/match_watcher.h"
#include "net/peer_pipe.h"
#include "replay/replay.h"
#include "sim/clock_random.h"

namespace skorvane::net {

enum class Side : std::uint8_t { Host = 0, Guest = 1 };

inline constexpr int MaxInputDelay = 4;
// The input delay unless another is chosen: none, so that the own mallet
// answers at the next tick as in single-player; playing ticks again costs
// little (docs/network.md has the measurements).
inline constexpr int DefaultInputDelay = 0;

struct SessionConfig {
  Side side = Side::Host;
  int inputDelay = DefaultInputDelay;  // 0..MaxInputDelay ticks
  // How far the side plays ahead of the friend's last heard tick: past it the
  // present waits (20 ticks: 500 ms).
  int maxGuess = 20;
  // No tick confirmed for this long (the friend silent, or sending nothing
  // that lets one be): "waiting for your friend"; then the match ends.
  std::int64_t waitingAfterMs = 3000;
  std::int64_t silentEndAfterMs = 10000;
  std::string hostName = "host";
  std::string guestName = "guest";
};

// Why the match ended.
enum class SessionEnd : std::uint8_t {
  None,          // it goes on
  Finished,      // a win, a defeat or the time up, on a confirmed tick
  Left,          // this player left (Start, or the owner's Leave)
  FriendLeft,    // the friend said bye or the link closed
  FriendSilent,  // no tick confirmed for silentEndAfterMs
  Desync,        // a confirmed tick's digests differ: `desyncTick` says which
};

const char* Describe(SessionEnd end);

// What the session asks of its owner.
class SessionOwner {
 public:
  virtual ~SessionOwner() = default;
  // Inside a box of the rules: let some wall time pass and hand the session
  // what came meanwhile (the player's inputs through LocalInput, the wall
  // clock through Service). Returns once something may have changed.
  virtual void WaitInBox() = 0;
  // The rules opened a box (shown on this side) and it closed on both.
  virtual void BoxOpened(std::string_view /*text*/) {}
  virtual void BoxClosed() {}
  // The friend has not been heard from for a while (true) or is back (false).
  virtual void Waiting(bool /*on*/) {}
  // A tick confirmed on this side, with its digest.
  virtual void Confirmed(std::int64_t /*tick*/, std::uint64_t /*digest*/) {}
  // The match ended; the replay of its confirmed ticks is ready.
  virtual void Ended(SessionEnd /*how*/) {}
};

struct SessionCounts {
  std::int64_t rollbacks = 0;    // times the state went back
  std::int64_t deepest = 0;      // the most ticks played again at once
  std::int64_t ticksPlayed = 0;  // ticks played, again or not
  std::int64_t ticksAgain = 0;   // of them, played again
  std::int64_t nudges = 0;       // pace nudges to stay in step
};

// The ports the owner shows the match through (null: none shown).
struct SessionPorts {
  const MatchLabels* labels = nullptr;
  RinkDrawing* drawing = nullptr;
  SoundCues* sounds = nullptr;
};

class NetSession final : private MatchWatcher, private MessageBoxes {
 public:
  NetSession(const SessionConfig& config, PeerPipe& pipe, SessionOwner& owner,
             SessionPorts ports = SessionPorts{});
  ~NetSession() override;
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // Tick 0 begins at this wall time (ms, a steady clock).
  void Start(std::int64_t wallMs);
  // The player's input, now. Inputs that are not the rules' between two
  // players (Records, Level, the time left's click, a name) do nothing;
  // Start leaves the match.
  void LocalInput(const MatchInput& input);
  // The same, for the tick given, when its inputs are still open (a scripted
  // player's); false, and the input goes to the next open tick, when not.
  bool LocalInputAt(std::int64_t tick, const MatchInput& input);
  // Reads what the friend sent, confirms and corrects what it can, plays on
  // to the wall time's present and sends this side's inputs. Called often
  // (every few ms); inside a box too, from WaitInBox.
  void Service(std::int64_t wallMs);
  // This player leaves: the inputs end with the present tick's; once both
  // sides have every tick up to there confirmed, the friend is told and the
  // match ends (Left). `atTick`: the inputs end before that tick instead.
  void Leave(std::optional<std::int64_t> atTick = std::nullopt);

  SessionEnd End() const { return end_; }
  bool Over() const { return end_ != SessionEnd::None; }
  // Once over, the side keeps the link a moment, until the friend has every
  // input of ours it needs to end at the same tick (or is gone); then it
  // says bye. Closed: nothing more to do.
  bool Closed() const { return closed_; }
  std::int64_t DesyncTick() const { return desyncTick_; }
  bool FriendWaiting() const { return waiting_; }
  // Whose inputs reach the rules at this moment (what the labels and boxes
  // show was done by that player); none while the timers' calls run.
  std::optional<Side> Applying() const { return applying_; }

  // The present: the last tick played (on a guess or confirmed).
  std::int64_t Present() const { return present_; }
  std::int64_t ConfirmedThrough() const { return confirmed_; }
  // The side's own clock: milliseconds of ticks since its start, as paced.
  std::int64_t ClockMs() const;

  // The confirmed match as a replay, both players' inputs; complete once the
  // match is over.
  const replay::Replay& Recording() const { return replay_; }

  const SessionCounts& Counts() const { return counts_; }
  const Game& GameState() const { return game_; }
  const headless::HeadlessKit& Kit() const { return kit_; }

 private:
  struct TickRecord {
    std::vector<MatchInput> local;  // this side's inputs, as the wire gives them
    int sends = 0;                  // packets that carried them so far
    std::int64_t lastSentMs = 0;
    std::optional<std::vector<MatchInput>> heard;  // the friend's, once heard
    bool guessed = false;                          // played with the friend's inputs guessed
    std::vector<replay::Event> events;             // what reached the rules in it
    std::optional<headless::MatchSnapshot> after;  // the state after it
  };

  // Ticks kept from `base_` on.
  TickRecord& At(std::int64_t tick);
  bool Has(std::int64_t tick) const;

  void Receive();
  void TakeInputs(const TickInputs& inputs);
  void TakeDigests(const StateDigests& digests);
  void FixLocalTicks();
  void PlayOn();
  bool PlayTick(std::int64_t tick, bool guess);
  void ApplyInputsOf(std::int64_t tick);
  void Confirm(std::int64_t tick);
  void Rollback(std::int64_t from);
  void PutBack(std::int64_t afterTick);
  void CheckEnds();
  void SendAll();
  void CheckSilence();
  void Nudge();
  void Finish(SessionEnd how);
  void SendDigests(bool all);
  void Close();
  void Keep(const MatchInput& input);
  static void AddTo(std::vector<MatchInput>& inputs, MatchInput input);
  void Forget();
  std::int64_t WallTick() const;
  bool Known(std::int64_t tick) const;  // both sides' inputs for it are in
  const std::vector<MatchInput>& HostInputs(std::int64_t tick);
  const std::vector<MatchInput>& GuestInputs(std::int64_t tick);
  headless::MatchSnapshot Snapshot() const;

  // MatchWatcher: the confirmed end.
  void GoalHandedOver(Goal) override {}
  void Ended(const MatchEnded& ended) override;
  // MessageBoxes: the rules' boxes, in lockstep.
  void Show(std::string_view text) override;

  SessionConfig config_;
  PeerPipe& pipe_;
  SessionOwner& owner_;

  class NoRecords;
  std::unique_ptr<NoRecords> records_;
  // The owner's drawing and sounds, quiet while ticks already shown are
  // played again: only the present is drawn, and a hit heard once is not
  // heard again.
  class Gates;
  std::unique_ptr<Gates> gates_;
  ClockRandom unusedRandom_{0};
  headless::HeadlessKit kit_;
  Game game_;

  std::deque<TickRecord> ticks_;
  std::int64_t base_ = 0;  // the tick ticks_.front() is
  std::int64_t startWall_ = 0;
  std::int64_t wallMs_ = 0;
  std::int64_t paceShift_ = 0;  // ticks the pace has been held back by
  bool started_ = false;
  std::vector<MatchInput> pending_;  // the player's inputs for the next fixed tick
  std::multimap<std::int64_t, MatchInput> scheduled_;  // inputs given for a tick
  std::int64_t fixedThrough_ = -1;                     // this side's inputs are fixed up to here
  std::optional<std::int64_t> leaveAt_;                // no inputs from this tick on
  std::int64_t heardThrough_ = -1;                     // the friend's inputs are all in up to here
  std::int64_t friendEnd_ = -1;  // the friend's inputs end after this tick (a bye)
  bool friendBye_ = false;
  std::int64_t ackedThrough_ = -1;         // the friend has ours up to here
  std::int64_t present_ = -1;              // the last tick played
  std::int64_t applied_ = -1;              // the last tick whose inputs were applied
  std::int64_t confirmed_ = -1;            // the last confirmed tick
  std::optional<std::int64_t> haltedAt_;   // a guess found a goal here
  std::optional<std::int64_t> againFrom_;  // a late input differs from this tick on
  std::int64_t shownThrough_ = -1;         // the ticks up to here were played before
  int boxDepth_ = 0;
  std::optional<Side> applying_;
  std::vector<replay::Event>* events_ = nullptr;  // where the events of the tick go

  std::map<std::int64_t, std::uint64_t> digests_;        // ours, not yet matched
  std::map<std::int64_t, std::uint64_t> friendDigests_;  // theirs, not yet matched
  std::int64_t digestsSentThrough_ = -1;
  std::vector<std::uint64_t> pendingDigests_;  // confirmed, not yet sent
  bool closed_ = false;
  std::int64_t closingSince_ = 0;
  std::int64_t lastSentWallTick_ = -1;
  std::int64_t lastProgressWall_ = 0;  // when a tick was last confirmed
  std::int64_t leaveSince_ = 0;        // from when a leave waits for the friend
  bool waiting_ = false;
  std::int64_t nextNudgeWall_ = 0;
  std::map<std::int64_t, std::int64_t> sentAt_;  // newest tick of a packet -> wall ms
  double roundTripMs_ = 0;
  headless::MatchSnapshot startSnapshot_;

  SessionEnd end_ = SessionEnd::None;
  std::int64_t desyncTick_ = -1;
  std::optional<MatchEnded> matchEnded_;
  replay::Replay replay_;
  SessionCounts counts_;
};

}  // namespace skorvane::net

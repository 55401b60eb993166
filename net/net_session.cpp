#include "net/net_session.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "match/messages.h"
#include "net/match_digest.h"
#include "records/records_store.h"
#include "replay/network_start.h"

namespace skorvane::net {

namespace {

constexpr std::int64_t TickMs = SimulationIntervalMs;
// A friend's tick further ahead than this of our present is not kept: no
// honest friend runs that far ahead, and a hostile one must not make us hold
// its ticks.
constexpr std::int64_t MostTicksAhead = 512;
constexpr std::size_t MostDigestsKept = 8192;
// Confirmed ticks' digests go out in batches of this many (or sooner when
// the match ends or nothing else is sent).
constexpr std::int64_t DigestBatch = 16;
// The packets a tick of inputs goes in before it waits for a resend.
constexpr int CopiesOfATick = 3;
// The resend's wait before a round trip has been measured.
constexpr std::int64_t FirstResendMs = 250;
// How long a leaving side waits, from its last tick's time, for the friend
// to confirm the ticks up to it.
constexpr std::int64_t LeavingMs = 3000;
// How long an ended side waits for the friend to acknowledge its last inputs.
constexpr std::int64_t ClosingMs = 2000;

// The inputs between two players that reach the rules: the pointer, the
// buttons, the pause keys, Help and About. A box's answer is taken by the
// lockstep, not applied.
bool Playable(const MatchInput& input) {
  return std::holds_alternative<PointerMove>(input) || std::holds_alternative<ButtonPress>(input) ||
         std::holds_alternative<PauseKey>(input) || std::holds_alternative<PauseRequest>(input) ||
         std::holds_alternative<HelpCommand>(input) || std::holds_alternative<AboutCommand>(input);
}

// The input as the friend will read it off the wire, so that both sides
// apply the same bits (a pointer's place in rink pixels, as a float).
std::optional<MatchInput> AsOnTheWire(const MatchInput& input) {
  std::vector<std::uint8_t> bytes;
  if (Encode(TickInputs{0, {{input}}}, bytes) != WireError::None) return std::nullopt;
  Message read;
  if (Decode(bytes, read) != WireError::None) return std::nullopt;
  const auto& ticks = std::get<TickInputs>(read).ticks;
  if (ticks.size() != 1 || ticks[0].size() != 1) return std::nullopt;
  return ticks[0][0];
}

}  // namespace

const char* Describe(SessionEnd end) {
  switch (end) {
    case SessionEnd::None:
      return "in progress";
    case SessionEnd::Finished:
      return "finished";
    case SessionEnd::Left:
      return "left";
    case SessionEnd::FriendLeft:
      return "the friend left";
    case SessionEnd::FriendSilent:
      return "the friend went silent";
    case SessionEnd::Desync:
      return "the two games differ";
  }
  return "?";
}

// A match between two players sets no record: the records are against the
// computer's levels.
class NetSession::NoRecords final : public RecordBook {
 public:
  std::string Text(int) const override { return std::string(NoRecordText); }
  void SetText(int, std::string) override {}
  bool IsBetter(int, int, int, std::string_view) const override { return false; }
  std::string Format(int, int, std::string_view) const override { return {}; }
  void Save() override {}
};

class NetSession::Gates final {
 public:
  Gates(RinkDrawing* drawing, SoundCues* sounds) : drawing_(drawing), sounds_(sounds) {}

  class Drawing final : public RinkDrawing {
   public:
    explicit Drawing(Gates& g) : g_(g) {}
    void DrawPuck(float x, float y) override {
      if (Open()) g_.drawing_->DrawPuck(x, y);
    }
    void DrawPuckOn(Surface surface, float x, float y) override {
      if (Open()) g_.drawing_->DrawPuckOn(surface, x, y);
    }
    void DrawMallet(int index, float newX, float newY, float prevX, float prevY) override {
      if (Open()) g_.drawing_->DrawMallet(index, newX, newY, prevX, prevY);
    }
    void RedrawRink(const RinkModel& model) override {
      if (Open()) g_.drawing_->RedrawRink(model);
    }
    void ResetRinkImage(const RinkModel& model) override {
      if (Open()) g_.drawing_->ResetRinkImage(model);
    }
    void DrawFaceOff(const RinkModel& model) override {
      if (Open()) g_.drawing_->DrawFaceOff(model);
    }

   private:
    bool Open() {
      if (g_.drawing_ == nullptr) return false;
      if (g_.quiet) g_.missed = true;
      return !g_.quiet;
    }
    Gates& g_;
  };
  class Sounds final : public SoundCues {
   public:
    explicit Sounds(Gates& g) : g_(g) {}
    void Play(SoundCue cue) override {
      if (g_.sounds_ != nullptr && !g_.quiet) g_.sounds_->Play(cue);
    }

   private:
    Gates& g_;
  };

  // Draws the present once after ticks played again unseen.
  void Catch(const RinkModel& model) {
    if (missed && drawing_ != nullptr) drawing_->RedrawRink(model);
    missed = false;
  }

  bool quiet = false;
  bool missed = false;
  Drawing drawing{*this};
  Sounds sounds{*this};

 private:
  RinkDrawing* drawing_;
  SoundCues* sounds_;
};

NetSession::NetSession(const SessionConfig& config, PeerPipe& pipe, SessionOwner& owner,
                       SessionPorts ports)
    : config_(config),
      pipe_(pipe),
      owner_(owner),
      records_(std::make_unique<NoRecords>()),
      gates_(std::make_unique<Gates>(ports.drawing, ports.sounds)),
      game_(kit_.Ports({.random = unusedRandom_,
                        .records = *records_,
                        .watcher = this,
                        .labels = ports.labels,
                        .messages = this,
                        .drawing = &gates_->drawing,
                        .sounds = &gates_->sounds})) {
  config_.inputDelay = std::clamp(config_.inputDelay, 0, MaxInputDelay);
  config_.maxGuess = std::max(config_.maxGuess, 0);
  MatchController& match = game_.Match();
  kit_.simulationTimer.SetHandler([this, &match] {
    Keep(SimulationTick{});
    match.Apply(SimulationTick{});
  });
  kit_.countdownTimer.SetHandler([this, &match] {
    Keep(CountdownTick{});
    match.Apply(CountdownTick{});
  });
  kit_.clockTimer.SetHandler([this, &match] {
    Keep(ClockTick{});
    match.Apply(ClockTick{});
  });
  match.SetUpAtLevelZero();
  match.BeginTwoPlayer();
  startSnapshot_ = Snapshot();

  replay_ = replay::NetworkReplay(
      replay::NetworkMatch{.hostName = config_.hostName, .guestName = config_.guestName});
}

NetSession::~NetSession() = default;

headless::MatchSnapshot NetSession::Snapshot() const { return headless::TakeSnapshot(game_, kit_); }

NetSession::TickRecord& NetSession::At(std::int64_t tick) {
  while (base_ + static_cast<std::int64_t>(ticks_.size()) <= tick) ticks_.emplace_back();
  return ticks_[static_cast<std::size_t>(tick - base_)];
}

bool NetSession::Has(std::int64_t tick) const {
  return tick >= base_ && tick < base_ + static_cast<std::int64_t>(ticks_.size());
}

std::int64_t NetSession::WallTick() const { return (wallMs_ - startWall_) / TickMs - paceShift_; }

std::int64_t NetSession::ClockMs() const { return wallMs_ - startWall_ - paceShift_ * TickMs; }

bool NetSession::Known(std::int64_t tick) const {
  return tick <= fixedThrough_ && tick <= heardThrough_;
}

void NetSession::Keep(const MatchInput& input) {
  if (Over()) return;
  const replay::Event event{.ms = kit_.scheduler.Now(), .input = input};
  if (game_.Match().Guessing()) {
    if (events_ != nullptr) events_->push_back(event);
  } else {
    replay_.events.push_back(event);
  }
}

// ---- The player's side.

void NetSession::Start(std::int64_t wallMs) {
  started_ = true;
  startWall_ = wallMs;
  wallMs_ = wallMs;
  nextNudgeWall_ = wallMs + 1000;
  FixLocalTicks();
  PlayOn();
  SendAll();
}

void NetSession::LocalInput(const MatchInput& input) {
  if (Over()) return;
  if (std::holds_alternative<StartCommand>(input)) {
    Leave();
    return;
  }
  const bool answer = std::holds_alternative<BoxAnswered>(input);
  if (!answer && !Playable(input)) return;  // the player's own window, or nothing
  std::optional<MatchInput> sent = AsOnTheWire(input);
  if (!sent) return;  // a pointer over the back buffer, which nothing reads
  AddTo(pending_, std::move(*sent));
}

void NetSession::AddTo(std::vector<MatchInput>& inputs, MatchInput input) {
  if (std::holds_alternative<PointerMove>(input)) {
    // Only the last place in a tick matters: the target follows it.
    std::erase_if(inputs,
                  [](const MatchInput& i) { return std::holds_alternative<PointerMove>(i); });
  }
  if (inputs.size() >= MaxInputsPerTick) return;  // more than a hand presses in 25 ms
  inputs.push_back(std::move(input));
}

bool NetSession::LocalInputAt(std::int64_t tick, const MatchInput& input) {
  if (tick <= fixedThrough_) {
    LocalInput(input);
    return false;
  }
  if (Over()) return true;
  const bool answer = std::holds_alternative<BoxAnswered>(input);
  if (!answer && !Playable(input)) {
    LocalInput(input);  // Start leaves; the rest do nothing
    return true;
  }
  if (std::optional<MatchInput> sent = AsOnTheWire(input))
    scheduled_.emplace(tick, std::move(*sent));
  return true;
}

void NetSession::Leave(std::optional<std::int64_t> atTick) {
  if (Over() || leaveAt_) return;
  leaveAt_ = atTick ? std::max(*atTick, fixedThrough_ + 1) : fixedThrough_ + 1;
  leaveSince_ = std::max(wallMs_, startWall_ + *leaveAt_ * TickMs);
}

void NetSession::FixLocalTicks() {
  std::int64_t through =
      std::min(WallTick(), heardThrough_ + config_.maxGuess) + config_.inputDelay;
  if (leaveAt_) through = std::min(through, *leaveAt_ - 1);
  while (fixedThrough_ < through) {
    ++fixedThrough_;
    std::vector<MatchInput>& local = At(fixedThrough_).local;
    local = std::move(pending_);
    pending_.clear();
    const auto [from, to] = scheduled_.equal_range(fixedThrough_);
    for (auto it = from; it != to; ++it) AddTo(local, std::move(it->second));
    scheduled_.erase(from, to);
  }
}

// ---- What the friend sends.

void NetSession::Receive() {
  while (std::optional<Message> message = pipe_.Receive()) {
    if (const auto* inputs = std::get_if<TickInputs>(&*message)) {
      TakeInputs(*inputs);
    } else if (const auto* ack = std::get_if<Ack>(&*message)) {
      const std::int64_t through = std::min<std::int64_t>(ack->throughTick, fixedThrough_);
      if (through > ackedThrough_) {
        ackedThrough_ = through;
        // The round trip: from the packet that first carried this tick.
        const auto sent = sentAt_.upper_bound(through);
        if (sent != sentAt_.begin()) {
          const double sample = static_cast<double>(wallMs_ - std::prev(sent)->second);
          roundTripMs_ = roundTripMs_ == 0 ? sample : roundTripMs_ * 0.875 + sample * 0.125;
        }
        sentAt_.erase(sentAt_.begin(), sent);
      }
    } else if (const auto* digests = std::get_if<StateDigests>(&*message)) {
      TakeDigests(*digests);
    } else if (std::holds_alternative<Bye>(*message)) {
      friendBye_ = true;
      friendEnd_ = heardThrough_;
    }
  }
  if (pipe_.Gone() && !friendBye_) {
    friendBye_ = true;
    friendEnd_ = heardThrough_;
  }
}

void NetSession::TakeInputs(const TickInputs& inputs) {
  if (friendBye_ || Over()) return;
  for (std::size_t i = 0; i < inputs.ticks.size(); ++i) {
    const std::int64_t tick =
        static_cast<std::int64_t>(inputs.firstTick) + static_cast<std::int64_t>(i);
    if (tick <= heardThrough_ || tick < base_) continue;  // heard already
    if (tick > std::max(present_, fixedThrough_) + MostTicksAhead) break;
    TickRecord& record = At(tick);
    if (record.heard) continue;
    std::vector<MatchInput> heard;
    for (const MatchInput& input : inputs.ticks[i]) {
      if (Playable(input) || std::holds_alternative<BoxAnswered>(input)) heard.push_back(input);
    }
    // The guess was "nothing": any input of a tick played on it means playing
    // it again.
    if (record.guessed && tick <= present_ && !heard.empty()) {
      againFrom_ = std::min(againFrom_.value_or(tick), tick);
    }
    record.heard = std::move(heard);
  }
  while (Has(heardThrough_ + 1) && At(heardThrough_ + 1).heard) ++heardThrough_;
}

void NetSession::TakeDigests(const StateDigests& digests) {
  if (Over()) return;
  for (std::size_t i = 0; i < digests.digests.size(); ++i) {
    const std::int64_t tick =
        static_cast<std::int64_t>(digests.firstTick) + static_cast<std::int64_t>(i);
    const auto ours = digests_.find(tick);
    if (ours != digests_.end()) {
      if (ours->second != digests.digests[i]) {
        desyncTick_ = tick;
        Finish(SessionEnd::Desync);
        return;
      }
      digests_.erase(ours);
    } else if (tick > confirmed_ && friendDigests_.size() < MostDigestsKept) {
      friendDigests_[tick] = digests.digests[i];
    }
  }
}

// ---- Playing the ticks.

const std::vector<MatchInput>& NetSession::HostInputs(std::int64_t tick) {
  static const std::vector<MatchInput> none;
  TickRecord& r = At(tick);
  if (config_.side == Side::Host) return r.local;
  return r.heard ? *r.heard : none;
}

const std::vector<MatchInput>& NetSession::GuestInputs(std::int64_t tick) {
  static const std::vector<MatchInput> none;
  TickRecord& r = At(tick);
  if (config_.side == Side::Guest) return r.local;
  return r.heard ? *r.heard : none;
}

void NetSession::ApplyInputsOf(std::int64_t tick) {
  MatchController& match = game_.Match();
  if (tick == 0) {  // the match begins at once on both sides
    Keep(StartCommand{});
    match.Apply(StartCommand{});
  }
  applying_ = Side::Host;
  for (const MatchInput& input : HostInputs(tick)) {
    if (!Playable(input)) continue;
    Keep(input);
    match.Apply(input);
  }
  applying_ = Side::Guest;
  for (const MatchInput& input : GuestInputs(tick)) {
    if (!Playable(input)) continue;
    // The guest's pointer moves mallet 1, read on the guest's turned rink.
    const MatchInput applied = std::holds_alternative<PointerMove>(input)
                                   ? MatchInput{FriendPointerMove{std::get<PointerMove>(input)}}
                                   : input;
    Keep(applied);
    match.Apply(applied);
  }
  applying_.reset();
}

void NetSession::PutBack(std::int64_t afterTick) {
  const headless::MatchSnapshot& s = afterTick < 0 ? startSnapshot_ : *At(afterTick).after;
  headless::RestoreSnapshot(game_, kit_, s);
  present_ = afterTick;
  applied_ = afterTick;
}

bool NetSession::PlayTick(std::int64_t tick, bool guess) {
  MatchController& match = game_.Match();
  {
    TickRecord& r = At(tick);
    r.events.clear();
    r.guessed = guess;
    r.after.reset();
    events_ = &r.events;
  }
  match.SetGuessing(guess);
  gates_->quiet = tick <= shownThrough_;
  kit_.scheduler.Advance(std::max<std::int64_t>(0, tick * TickMs - kit_.scheduler.Now()));
  if (applied_ < tick && !Over()) {
    ApplyInputsOf(tick);
    applied_ = tick;
  }
  const bool halted = match.Halted();
  match.SetGuessing(false);
  gates_->quiet = false;
  shownThrough_ = std::max(shownThrough_, tick);
  events_ = nullptr;
  ++counts_.ticksPlayed;
  if (halted) {
    // A goal or the time up on a guess: back to before the tick, to wait there.
    At(tick).events.clear();
    At(tick).guessed = false;
    PutBack(tick - 1);
    return false;
  }
  // A box may have carried the match on past the tick, each of those ticks
  // confirmed in its lockstep.
  present_ = std::max(present_, applied_);
  At(present_).after = Snapshot();
  if (!guess && !Over()) Confirm(present_);
  return true;
}

void NetSession::Confirm(std::int64_t tick) {
  if (tick <= confirmed_) return;
  confirmed_ = tick;
  lastProgressWall_ = wallMs_;
  if (waiting_) {
    waiting_ = false;
    owner_.Waiting(false);
  }
  const TickRecord& r = At(tick);
  const std::uint64_t digest = MatchDigest(r.after ? *r.after : Snapshot());
  owner_.Confirmed(tick, digest);
  const auto theirs = friendDigests_.find(tick);
  if (theirs != friendDigests_.end()) {
    const bool same = theirs->second == digest;
    friendDigests_.erase(friendDigests_.begin(), std::next(theirs));
    if (!same) {
      desyncTick_ = tick;
      Finish(SessionEnd::Desync);
      return;
    }
  } else if (digests_.size() < MostDigestsKept) {
    digests_[tick] = digest;
  }
  pendingDigests_.push_back(digest);
}

void NetSession::Rollback(std::int64_t from) {
  const std::int64_t again = present_ - from + 1;
  PutBack(from - 1);
  for (std::int64_t t = from; Has(t); ++t) {
    At(t).guessed = false;
    At(t).events.clear();
    At(t).after.reset();
  }
  if (haltedAt_ && *haltedAt_ >= from) haltedAt_.reset();
  ++counts_.rollbacks;
  counts_.deepest = std::max(counts_.deepest, again);
  counts_.ticksAgain += again;
}

void NetSession::PlayOn() {
  if (boxDepth_ > 0 || Over() || !started_) return;
  // Ticks played on a guess that proved right are confirmed as they stand.
  while (confirmed_ < present_ && Known(confirmed_ + 1) &&
         !(againFrom_ && *againFrom_ <= confirmed_ + 1)) {
    const std::int64_t tick = confirmed_ + 1;
    TickRecord& r = At(tick);
    replay_.events.insert(replay_.events.end(), r.events.begin(), r.events.end());
    r.events.clear();
    r.guessed = false;
    Confirm(tick);
    if (Over()) return;
  }
  if (againFrom_) {
    const std::int64_t from = std::max(*againFrom_, confirmed_ + 1);
    againFrom_.reset();
    if (from <= present_) Rollback(from);
  }
  std::int64_t target = std::min(WallTick(), heardThrough_ + config_.maxGuess);
  if (leaveAt_) target = std::min(target, *leaveAt_ - 1);
  if (friendBye_) target = std::min(target, friendEnd_);
  while (present_ < target && !Over() && !matchEnded_) {
    const std::int64_t tick = present_ + 1;
    const bool known = Known(tick);
    if (haltedAt_ && *haltedAt_ == tick && !known) break;  // waits for the goal's tick
    if (!PlayTick(tick, !known)) {
      haltedAt_ = tick;
      break;
    }
    if (known) haltedAt_.reset();
  }
  gates_->Catch(game_.Model());
}

// ---- The rules' boxes, in lockstep.

void NetSession::Show(std::string_view text) {
  MatchController& match = game_.Match();
  if (match.Guessing()) return;  // goals and the time up halt a guess before their boxes
  ++boxDepth_;
  gates_->quiet = false;  // a box opens on a confirmed tick, never one played again
  owner_.BoxOpened(text);
  bool hostClosed = false;
  bool guestClosed = false;
  while (!Over()) {
    const std::int64_t tick = applied_ + 1;
    while (!Over() && !(Known(tick) && tick <= WallTick())) owner_.WaitInBox();
    if (Over()) break;
    kit_.scheduler.Advance(std::max<std::int64_t>(0, tick * TickMs - kit_.scheduler.Now()));
    for (const MatchInput& input : HostInputs(tick)) {
      hostClosed = hostClosed || std::holds_alternative<BoxAnswered>(input);
    }
    for (const MatchInput& input : GuestInputs(tick)) {
      guestClosed = guestClosed || std::holds_alternative<BoxAnswered>(input);
    }
    applied_ = tick;
    present_ = tick;
    const bool closes = hostClosed && guestClosed;
    if (closes) Keep(BoxAnswered{});
    At(tick).after.reset();
    Confirm(tick);
    if (closes) break;
  }
  --boxDepth_;
  owner_.BoxClosed();
}

void NetSession::Ended(const MatchEnded& ended) {
  if (!game_.Match().Guessing()) matchEnded_ = ended;
}

// ---- Sending, pacing, ending.

void NetSession::SendAll() {
  if (closed_) return;
  const std::int64_t wallTick = WallTick();
  const bool newTick = wallTick != lastSentWallTick_;
  if (newTick && fixedThrough_ > ackedThrough_) {
    // Each tick goes in the next few packets after it is fixed, then again
    // only if it is still not acknowledged a round trip and a half later:
    // a lost packet is made good by the next, and the bytes do not grow with
    // the round trip.
    const std::int64_t resendAfter =
        roundTripMs_ == 0 ? FirstResendMs : static_cast<std::int64_t>(roundTripMs_ * 1.5) + 50;
    std::int64_t first = ackedThrough_ + 1;
    while (first <= fixedThrough_ && At(first).sends >= CopiesOfATick &&
           wallMs_ - At(first).lastSentMs < resendAfter) {
      ++first;
    }
    std::int64_t count = std::min<std::int64_t>(fixedThrough_ - first + 1, MaxTicksPerMessage);
    while (count > 0) {
      TickInputs message{static_cast<std::uint32_t>(first), {}};
      for (std::int64_t t = first; t < first + count; ++t) message.ticks.push_back(At(t).local);
      if (pipe_.Send(message)) {
        sentAt_.emplace(first + count - 1, wallMs_);
        for (std::int64_t t = first; t < first + count; ++t) {
          ++At(t).sends;
          At(t).lastSentMs = wallMs_;
        }
        break;
      }
      count /= 2;  // too many bytes: fewer ticks
    }
  }
  if (newTick)
    pipe_.Send(
        Ack{static_cast<std::int32_t>(std::min<std::int64_t>(heardThrough_, TickBound - 1))});
  SendDigests(leaveAt_ || friendBye_ || matchEnded_ || Over());
  if (newTick) lastSentWallTick_ = wallTick;
}

void NetSession::CheckSilence() {
  // A friend who sends nothing, or nothing that lets a tick be confirmed
  // (a friend whose program hangs, or one that lies about what it has),
  // holds the match alike: it is the confirmed ticks that must come.
  const std::int64_t quiet = wallMs_ - std::max(lastProgressWall_, startWall_);
  if (leaveAt_ && wallMs_ - leaveSince_ >= LeavingMs) {
    Finish(SessionEnd::Left);  // the friend never confirmed the last ticks: gone all the same
    return;
  }
  if (quiet >= config_.silentEndAfterMs) {
    Finish(SessionEnd::FriendSilent);
    return;
  }
  if (quiet >= config_.waitingAfterMs && !waiting_) {
    waiting_ = true;
    owner_.Waiting(true);
  }
}

void NetSession::Nudge() {
  // Where the friend's present stands now: its newest tick heard, less its
  // input delay (taken as ours), plus the half round trip since it was sent.
  if (wallMs_ < nextNudgeWall_ || roundTripMs_ == 0) return;
  nextNudgeWall_ = wallMs_ + 1000;
  const double friendPresent = static_cast<double>(heardThrough_ - config_.inputDelay) +
                               roundTripMs_ / 2 / static_cast<double>(TickMs);
  const double ahead = static_cast<double>(WallTick()) - friendPresent;
  if (ahead > 1.5) {
    ++paceShift_;  // hold back one tick: the friend catches up
    ++counts_.nudges;
  }
}

void NetSession::CheckEnds() {
  if (Over()) return;
  if (matchEnded_ && boxDepth_ == 0) {
    Finish(SessionEnd::Finished);
    return;
  }
  if (leaveAt_) {
    std::int64_t last = *leaveAt_ - 1;
    if (friendBye_) last = std::min(last, friendEnd_);
    if (confirmed_ >= last && ackedThrough_ >= last) {
      Finish(SessionEnd::Left);
      return;
    }
  }
  if (friendBye_ && confirmed_ >= friendEnd_) Finish(SessionEnd::FriendLeft);
}

void NetSession::Finish(SessionEnd how) {
  if (Over()) return;
  // The match as both sides hold it: its last confirmed tick.
  if (boxDepth_ == 0 && present_ > confirmed_ && confirmed_ >= -1) PutBack(confirmed_);
  end_ = how;
  const MatchController& match = game_.Match();
  replay::Outcome& claim = replay_.claim;
  // An end the rules have told (a win, a defeat, the time up) stands even if
  // a player leaves while its box is open.
  if (matchEnded_) {
    claim.end = matchEnded_->how;
    claim.playerScore = matchEnded_->playerScore;
    claim.opponentScore = matchEnded_->opponentScore;
    claim.timeLeft = matchEnded_->timeLeft;
  } else {
    claim.end = MatchEnd::Left;
    claim.playerScore = match.State().PlayerScore;
    claim.opponentScore = match.State().OpponentScore;
    claim.timeLeft = match.TimeLeftText();
  }
  claim.record.reset();
  closingSince_ = wallMs_;
  SendDigests(true);
  // Nothing more is owed to a friend that has gone, gone silent or plays
  // another match.
  if (how == SessionEnd::FriendLeft || how == SessionEnd::FriendSilent ||
      how == SessionEnd::Desync || ackedThrough_ >= confirmed_) {
    Close();
  }
  owner_.Ended(how);
}

void NetSession::Close() {
  if (closed_) return;
  closed_ = true;
  if (end_ != SessionEnd::FriendLeft && !pipe_.Gone()) pipe_.Send(Bye{});
}

void NetSession::SendDigests(bool all) {
  while (!pendingDigests_.empty() &&
         (all || static_cast<std::int64_t>(pendingDigests_.size()) >= DigestBatch)) {
    const std::size_t n = std::min<std::size_t>(pendingDigests_.size(), MaxTicksPerMessage);
    StateDigests message{static_cast<std::uint32_t>(digestsSentThrough_ + 1), {}};
    const auto end = pendingDigests_.begin() + static_cast<std::ptrdiff_t>(n);
    message.digests.assign(pendingDigests_.begin(), end);
    pipe_.Send(message);
    pendingDigests_.erase(pendingDigests_.begin(), end);
    digestsSentThrough_ += static_cast<std::int64_t>(n);
  }
}

void NetSession::Forget() {
  // Kept: the confirmed tick's state (a rollback starts from it) and every
  // tick of ours the friend has not acknowledged.
  const std::int64_t keepFrom = std::min(confirmed_, ackedThrough_ + 1);
  while (!ticks_.empty() && base_ < keepFrom && base_ < heardThrough_) {
    ticks_.pop_front();
    ++base_;
  }
}

void NetSession::Service(std::int64_t wallMs) {
  if (!started_ || closed_) return;
  wallMs_ = std::max(wallMs_, wallMs);
  if (Over()) {
    // Ended: the friend still gets our inputs and acknowledgements until it
    // has all it needs to end where we did.
    Receive();
    SendAll();
    if (ackedThrough_ >= confirmed_ || friendBye_ || wallMs_ - closingSince_ >= ClosingMs) Close();
    return;
  }
  Receive();
  if (Over()) return;
  Nudge();
  FixLocalTicks();
  PlayOn();
  CheckEnds();
  SendAll();
  if (!Over()) CheckSilence();
  if (boxDepth_ == 0) Forget();
}

}  // namespace skorvane::net

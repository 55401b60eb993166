// One side of a network match against what a friend can do: go silent and
// come back, send a digest that differs, send what no friend should, leave.

#include "net/net_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "net/sim_pipe.h"

namespace skorvane::net {
namespace {

constexpr std::int64_t StepMs = 5;

struct Owner final : SessionOwner {
  std::vector<bool> waiting;  // each Waiting call, in order
  std::vector<SessionEnd> ended;
  std::map<std::int64_t, std::uint64_t> confirmed;
  void WaitInBox() override { throw std::logic_error("no box in these matches"); }
  void Waiting(bool on) override { waiting.push_back(on); }
  void Confirmed(std::int64_t tick, std::uint64_t digest) override { confirmed[tick] = digest; }
  void Ended(SessionEnd how) override { ended.push_back(how); }
};

// A pipe that hands on what the real end receives, after `change` has had
// its say: it may alter a message or drop it (false).
class Tampering final : public PeerPipe {
 public:
  explicit Tampering(PeerPipe& pipe) : pipe_(pipe) {}
  std::function<bool(Message&)> change = [](Message&) { return true; };
  std::deque<Message> extra;  // handed over before what really came

  bool Send(const Message& m) override { return pipe_.Send(m); }
  std::optional<Message> Receive() override {
    if (!extra.empty()) {
      Message m = std::move(extra.front());
      extra.pop_front();
      return m;
    }
    while (std::optional<Message> m = pipe_.Receive()) {
      if (change(*m)) return m;
    }
    return std::nullopt;
  }
  bool Gone() const override { return pipe_.Gone(); }
  std::size_t BytesSent() const override { return pipe_.BytesSent(); }

 private:
  PeerPipe& pipe_;
};

// Two sides over a simulated network of 30 ms each way, driven in 5 ms steps;
// the first seconds of a match (the countdown and the serve) have no box.
class TwoSides : public ::testing::Test {
 protected:
  TwoSides()
      : pipes_({.delayMs = 30, .jitterMs = 5, .lossPercent = 5, .seed = 3}),
        hostPipe_(pipes_.Host()),
        host_(Config(Side::Host), hostPipe_, hostOwner_),
        guest_(Config(Side::Guest), pipes_.Guest(), guestOwner_) {}

  static SessionConfig Config(Side side) {
    SessionConfig c;
    c.side = side;
    c.hostName = "Ann";
    c.guestName = "Bo";
    return c;
  }

  // Runs both sides to `untilMs`; a side left out of `serviced` is not run.
  void RunTo(std::int64_t untilMs, bool hostRuns = true, bool guestRuns = true) {
    for (; now_ <= untilMs; now_ += StepMs) {
      pipes_.AdvanceTo(now_);
      if (hostRuns) host_.Service(now_);
      if (guestRuns) guest_.Service(now_);
    }
  }
  void StartBoth() {
    host_.Start(0);
    guest_.Start(0);
  }

  SimPipePair pipes_;
  Tampering hostPipe_;
  Owner hostOwner_, guestOwner_;
  NetSession host_;
  NetSession guest_;
  std::int64_t now_ = 0;
};

TEST_F(TwoSides, TheSidesConfirmTheSameTicks) {
  StartBoth();
  for (int i = 0; i < 40; ++i) {
    host_.LocalInput(
        PointerMove{.over = Surface::VisibleRink, .x = 60.0f + static_cast<float>(i), .y = 330});
    guest_.LocalInput(
        PointerMove{.over = Surface::VisibleRink, .x = 180.0f - static_cast<float>(i), .y = 320});
    RunTo(now_ + 50);
  }
  RunTo(3000);
  ASSERT_GT(host_.ConfirmedThrough(), 80);
  ASSERT_GT(guest_.ConfirmedThrough(), 80);
  for (std::int64_t t = 0; t <= std::min(host_.ConfirmedThrough(), guest_.ConfirmedThrough());
       ++t) {
    ASSERT_EQ(hostOwner_.confirmed.at(t), guestOwner_.confirmed.at(t)) << "tick " << t;
  }
  EXPECT_FALSE(host_.Over());
  EXPECT_GT(host_.Counts().rollbacks + guest_.Counts().rollbacks, 0);
  // The guest_'s pointer moved mallet 1, turned half a turn.
  EXPECT_GT(host_.GameState().Match().FriendTarget().X, 60.0f);
  EXPECT_LT(host_.GameState().Match().FriendTarget().Y, 200.0f);
}

// A side that started first holds back a tick now and then until the two
// presents stand together.
TEST_F(TwoSides, TheSideAheadHoldsBack) {
  host_.Start(0);
  host_.LocalInput(PauseKey{});  // the countdown held: no serve, no goal
  for (; now_ < 400; now_ += StepMs) {
    pipes_.AdvanceTo(now_);
    host_.Service(now_);
  }
  guest_.Start(now_);
  const std::int64_t gapBefore = host_.Present() - guest_.Present();
  ASSERT_GE(gapBefore, 14);
  RunTo(20'000);
  EXPECT_GT(host_.Counts().nudges, 0);
  EXPECT_EQ(guest_.Counts().nudges, 0);
  EXPECT_LE(std::abs(host_.Present() - guest_.Present()), 2);
  EXPECT_FALSE(host_.Over());
}

TEST_F(TwoSides, AFriendSilentIsWaitedForThenTheMatchEnds) {
  StartBoth();
  RunTo(1000);
  const std::int64_t heard = host_.ConfirmedThrough();
  ASSERT_GT(heard, 20);
  // The guest_'s program stops: the host_ plays on its guess as far as it
  // may, says it waits after 3 s and ends the match after 10 s.
  RunTo(1000 + 2900, true, false);
  EXPECT_TRUE(hostOwner_.waiting.empty());
  EXPECT_LE(host_.Present(), host_.ConfirmedThrough() + SessionConfig{}.maxGuess);
  RunTo(1000 + 3100, true, false);
  EXPECT_EQ(hostOwner_.waiting, std::vector<bool>{true});
  EXPECT_TRUE(host_.FriendWaiting());
  RunTo(1000 + 9900, true, false);
  EXPECT_TRUE(hostOwner_.ended.empty());
  RunTo(1000 + 10100, true, false);
  ASSERT_EQ(hostOwner_.ended, std::vector<SessionEnd>{SessionEnd::FriendSilent});
  // The replay is what both confirmed, the match at its last confirmed tick.
  EXPECT_EQ(host_.Recording().claim.end, MatchEnd::Left);
  EXPECT_GE(host_.ConfirmedThrough(), heard);
}

TEST_F(TwoSides, AFriendBackInTimeIsNoLongerWaitedFor) {
  StartBoth();
  host_.LocalInput(PauseKey{});  // the countdown held: no serve, no goal
  RunTo(1000);
  RunTo(5000, true, false);
  EXPECT_EQ(hostOwner_.waiting, std::vector<bool>{true});
  RunTo(7000);
  EXPECT_EQ(hostOwner_.waiting, (std::vector<bool>{true, false}));
  EXPECT_FALSE(host_.Over());
  EXPECT_FALSE(guest_.Over());
  EXPECT_GT(host_.ConfirmedThrough(), 200);
  EXPECT_EQ(guest_.GameState().Match().State().PlayState, PlayStatus::Paused);
}

TEST_F(TwoSides, ADigestThatDiffersEndsTheMatchAtItsTick) {
  std::int64_t altered = -1;
  hostPipe_.change = [&](Message& m) {
    if (auto* d = std::get_if<StateDigests>(&m); d != nullptr && altered < 0) {
      altered = d->firstTick + 2;
      d->digests[2] ^= 1;
    }
    return true;
  };
  StartBoth();
  RunTo(3000);
  ASSERT_GE(altered, 0);
  ASSERT_EQ(hostOwner_.ended, std::vector<SessionEnd>{SessionEnd::Desync});
  EXPECT_EQ(host_.DesyncTick(), altered);
  // The friend hears of it: the host_ says bye.
  ASSERT_EQ(guestOwner_.ended.size(), 1u);
  EXPECT_EQ(guestOwner_.ended[0], SessionEnd::FriendLeft);
}

TEST_F(TwoSides, WhatNoFriendSendsChangesNothing) {
  // Before the real messages: inputs far ahead, digests for ticks to come,
  // the link's own messages, and inputs that are not the rules' between
  // two players (a start, a level, the records, a name, the time left).
  hostPipe_.extra = {
      Message{TickInputs{TickBound - 2, {{PauseKey{}}, {PauseKey{}}}}},
      Message{TickInputs{600, {{ButtonPress{}}}}},
      Message{StateDigests{900, {1, 2, 3}}},
      Message{Hello{"9", 9, 9, "Eve"}},
      Message{Refusal{.busy = true}},
      Message{Ack{static_cast<std::int32_t>(TickBound - 1)}},
  };
  hostPipe_.change = [](Message& m) {
    if (auto* in = std::get_if<TickInputs>(&m)) {
      for (auto& tick : in->ticks) {
        tick.insert(tick.begin(), {StartCommand{}, LevelCommand{3}, RecordsCommand{},
                                   NameTyped{"x"}, TimeLeftClick{}});
      }
    }
    return true;
  };
  StartBoth();
  RunTo(2500);
  EXPECT_FALSE(host_.Over());
  ASSERT_GT(host_.ConfirmedThrough(), 50);
  for (std::int64_t t = 0; t <= std::min(host_.ConfirmedThrough(), guest_.ConfirmedThrough());
       ++t) {
    ASSERT_EQ(hostOwner_.confirmed.at(t), guestOwner_.confirmed.at(t)) << "tick " << t;
  }
  for (const replay::Event& e : host_.Recording().events) {
    EXPECT_FALSE(replay::Is<LevelCommand>(e) || replay::Is<RecordsCommand>(e) ||
                 replay::Is<NameTyped>(e) || replay::Is<TimeLeftClick>(e));
  }
}

TEST_F(TwoSides, LeavingEndsBothAtTheSameTick) {
  StartBoth();
  RunTo(1500);
  guest_.LocalInput(StartCommand{});  // F2 between two players leaves
  RunTo(3000);
  ASSERT_EQ(guestOwner_.ended, std::vector<SessionEnd>{SessionEnd::Left});
  ASSERT_EQ(hostOwner_.ended, std::vector<SessionEnd>{SessionEnd::FriendLeft});
  EXPECT_EQ(host_.ConfirmedThrough(), guest_.ConfirmedThrough());
  EXPECT_TRUE(host_.Closed());
  EXPECT_TRUE(guest_.Closed());
  EXPECT_EQ(host_.Recording().events.size(), guest_.Recording().events.size());
  EXPECT_EQ(host_.Recording().claim, guest_.Recording().claim);
  EXPECT_EQ(host_.Recording().claim.end, MatchEnd::Left);
}

TEST_F(TwoSides, HelpAndAboutPauseBoth) {
  StartBoth();
  RunTo(5500);  // the serve has come
  ASSERT_EQ(host_.GameState().Match().State().PlayState, PlayStatus::Running);
  guest_.LocalInput(AboutCommand{});
  RunTo(6500);
  EXPECT_EQ(host_.GameState().Match().State().PlayState, PlayStatus::Paused);
  EXPECT_EQ(guest_.GameState().Match().State().PlayState, PlayStatus::Paused);
  host_.LocalInput(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  RunTo(7500);
  EXPECT_EQ(guest_.GameState().Match().State().PlayState, PlayStatus::Running);
  host_.LocalInput(HelpCommand{});
  RunTo(8500);
  EXPECT_EQ(guest_.GameState().Match().State().PlayState, PlayStatus::Paused);
}

// Notes the tick the rules are at each time they draw or sound.
class Watching final : public RinkDrawing, public SoundCues {
 public:
  std::function<std::int64_t()> tick;
  std::vector<std::int64_t> at;  // the tick of each call, in order
  void DrawPuck(float, float) override { Note(); }
  void DrawPuckOn(Surface, float, float) override { Note(); }
  void DrawMallet(int, float, float, float, float) override { Note(); }
  void RedrawRink(const RinkModel&) override { Note(); }
  void ResetRinkImage(const RinkModel&) override { Note(); }
  void DrawFaceOff(const RinkModel&) override { Note(); }
  void Play(SoundCue) override { Note(); }

 private:
  void Note() { at.push_back(tick()); }
};

// Ticks played again after a late input are neither drawn nor heard again:
// the screen shows the present, redrawn once.
TEST(NetSessionShows, OnlyThePresent) {
  SimPipePair pipes({.delayMs = 60, .jitterMs = 10, .lossPercent = 5, .seed = 5});
  Owner hostOwner, guestOwner;
  Watching watching;
  const NetSession* shown = nullptr;
  watching.tick = [&shown] {
    return shown == nullptr ? -1 : shown->Kit().scheduler.Now() / SimulationIntervalMs;
  };
  SessionConfig hostConfig;
  SessionConfig guestConfig;
  guestConfig.side = Side::Guest;
  NetSession host(hostConfig, pipes.Host(), hostOwner,
                  SessionPorts{.drawing = &watching, .sounds = &watching});
  NetSession guest(guestConfig, pipes.Guest(), guestOwner);
  shown = &host;
  host.Start(0);
  guest.Start(0);
  for (std::int64_t now = 0; now <= 5000; now += StepMs) {
    if (now % 50 == 0) {
      const float sway = static_cast<float>((now / 50) % 40) * 4.0f;
      host.LocalInput(PointerMove{.over = Surface::VisibleRink, .x = 40 + sway, .y = 340});
      guest.LocalInput(PointerMove{.over = Surface::VisibleRink, .x = 200 - sway, .y = 330});
    }
    pipes.AdvanceTo(now);
    host.Service(now);
    guest.Service(now);
    ASSERT_FALSE(host.Over());
  }
  ASSERT_GT(host.Counts().ticksAgain, 50) << "the test needs ticks played again";
  ASSERT_GT(watching.at.size(), 100u);
  for (std::size_t i = 1; i < watching.at.size(); ++i) {
    ASSERT_GE(watching.at[i], watching.at[i - 1]) << "call " << i << " went back in time";
  }
}

// Messages forged as if from the friend, at random among the real ones: the
// side never crashes or hangs, and it never goes on silently in another
// match than its friend's: either every tick both confirmed has one digest,
// or the match ends on a difference.
TEST(NetSessionForged, NeverASilentDesync) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SimPipePair pipes({.delayMs = 30, .lossPercent = 5, .seed = seed});
    Tampering forged(pipes.Host());
    Owner hostOwner, guestOwner;
    NetSession host(SessionConfig{}, forged, hostOwner);
    SessionConfig guestConfig;
    guestConfig.side = Side::Guest;
    NetSession guest(guestConfig, pipes.Guest(), guestOwner);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      return state;
    };
    host.Start(0);
    guest.Start(0);
    host.LocalInput(PauseKey{});  // the countdown held: no box in the way
    for (std::int64_t now = 0; now <= 12'000 && !host.Over(); now += StepMs) {
      if (next() % 8 == 0) {
        const auto tick = static_cast<std::uint32_t>(std::max<std::int64_t>(
            0, host.Present() - 10 + static_cast<std::int64_t>(next() % 30)));
        switch (next() % 4) {
          case 0: {
            std::vector<MatchInput> inputs;
            if (next() % 2 == 0) {
              inputs.emplace_back(PointerMove{.x = static_cast<float>(next() % 240),
                                              .y = static_cast<float>(next() % 400)});
            }
            if (next() % 5 == 0) inputs.emplace_back(PauseKey{});
            forged.extra.push_back(TickInputs{tick, {inputs}});
            break;
          }
          case 1:  // a digest forged is a difference at once (tested above)
          case 2:
            forged.extra.push_back(Ack{static_cast<std::int32_t>(tick)});
            break;
          default:
            forged.extra.push_back(TickInputs{tick, {{}, {}, {}}});
            break;
        }
      }
      pipes.AdvanceTo(now);
      host.Service(now);
      guest.Service(now);
    }
    // A forged acknowledgement can leave the friend without a tick it never
    // got: nothing is confirmed then, and the match ends as with a friend
    // gone silent. It never hangs.
    EXPECT_TRUE(host.Over() || host.ConfirmedThrough() > host.Present() - 40)
        << "confirmed " << host.ConfirmedThrough() << ", present " << host.Present();
    if (host.End() == SessionEnd::Desync || guest.End() == SessionEnd::Desync) continue;
    const std::int64_t both = std::min(host.ConfirmedThrough(), guest.ConfirmedThrough());
    for (std::int64_t t = 0; t <= both; ++t) {
      ASSERT_EQ(hostOwner.confirmed.at(t), guestOwner.confirmed.at(t))
          << "tick " << t << " differs and nobody said so";
    }
  }
}

}  // namespace
}  // namespace skorvane::net

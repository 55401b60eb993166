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
      : pipes({.delayMs = 30, .jitterMs = 5, .lossPercent = 5, .seed = 3}),
        hostPipe(pipes.Host()),
        host(Config(Side::Host), hostPipe, hostOwner),
        guest(Config(Side::Guest), pipes.Guest(), guestOwner) {}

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
      pipes.AdvanceTo(now_);
      if (hostRuns) host.Service(now_);
      if (guestRuns) guest.Service(now_);
    }
  }
  void StartBoth() {
    host.Start(0);
    guest.Start(0);
  }

  SimPipePair pipes;
  Tampering hostPipe;
  Owner hostOwner, guestOwner;
  NetSession host;
  NetSession guest;
  std::int64_t now_ = 0;
};

TEST_F(TwoSides, TheSidesConfirmTheSameTicks) {
  StartBoth();
  for (int i = 0; i < 40; ++i) {
    host.LocalInput(PointerMove{.over = Surface::VisibleRink, .x = 60.0f + i, .y = 330});
    guest.LocalInput(PointerMove{.over = Surface::VisibleRink, .x = 180.0f - i, .y = 320});
    RunTo(now_ + 50);
  }
  RunTo(3000);
  ASSERT_GT(host.ConfirmedThrough(), 80);
  ASSERT_GT(guest.ConfirmedThrough(), 80);
  for (std::int64_t t = 0; t <= std::min(host.ConfirmedThrough(), guest.ConfirmedThrough()); ++t) {
    ASSERT_EQ(hostOwner.confirmed.at(t), guestOwner.confirmed.at(t)) << "tick " << t;
  }
  EXPECT_FALSE(host.Over());
  EXPECT_GT(host.Counts().rollbacks + guest.Counts().rollbacks, 0);
  // The guest's pointer moved mallet 1, turned half a turn.
  EXPECT_GT(host.GameState().Match().FriendTarget().X, 60.0f);
  EXPECT_LT(host.GameState().Match().FriendTarget().Y, 200.0f);
}

TEST_F(TwoSides, AFriendSilentIsWaitedForThenTheMatchEnds) {
  StartBoth();
  RunTo(1000);
  const std::int64_t heard = host.ConfirmedThrough();
  ASSERT_GT(heard, 20);
  // The guest's program stops: the host plays on its guess as far as it
  // may, says it waits after 3 s and ends the match after 10 s.
  RunTo(1000 + 2900, true, false);
  EXPECT_TRUE(hostOwner.waiting.empty());
  EXPECT_LE(host.Present(), host.ConfirmedThrough() + SessionConfig{}.maxGuess);
  RunTo(1000 + 3100, true, false);
  EXPECT_EQ(hostOwner.waiting, std::vector<bool>{true});
  EXPECT_TRUE(host.FriendWaiting());
  RunTo(1000 + 9900, true, false);
  EXPECT_TRUE(hostOwner.ended.empty());
  RunTo(1000 + 10100, true, false);
  ASSERT_EQ(hostOwner.ended, std::vector<SessionEnd>{SessionEnd::FriendSilent});
  // The replay is what both confirmed, the match at its last confirmed tick.
  EXPECT_EQ(host.Recording().claim.end, MatchEnd::Left);
  EXPECT_GE(host.ConfirmedThrough(), heard);
}

TEST_F(TwoSides, AFriendBackInTimeIsNoLongerWaitedFor) {
  StartBoth();
  host.LocalInput(PauseKey{});  // the countdown held: no serve, no goal
  RunTo(1000);
  RunTo(5000, true, false);
  EXPECT_EQ(hostOwner.waiting, std::vector<bool>{true});
  RunTo(7000);
  EXPECT_EQ(hostOwner.waiting, (std::vector<bool>{true, false}));
  EXPECT_FALSE(host.Over());
  EXPECT_FALSE(guest.Over());
  EXPECT_GT(host.ConfirmedThrough(), 200);
  EXPECT_EQ(guest.GameState().Match().State().PlayState, PlayStatus::Paused);
}

TEST_F(TwoSides, ADigestThatDiffersEndsTheMatchAtItsTick) {
  std::int64_t altered = -1;
  hostPipe.change = [&](Message& m) {
    if (auto* d = std::get_if<StateDigests>(&m); d != nullptr && altered < 0) {
      altered = d->firstTick + 2;
      d->digests[2] ^= 1;
    }
    return true;
  };
  StartBoth();
  RunTo(3000);
  ASSERT_GE(altered, 0);
  ASSERT_EQ(hostOwner.ended, std::vector<SessionEnd>{SessionEnd::Desync});
  EXPECT_EQ(host.DesyncTick(), altered);
  // The friend hears of it: the host says bye.
  ASSERT_EQ(guestOwner.ended.size(), 1u);
  EXPECT_EQ(guestOwner.ended[0], SessionEnd::FriendLeft);
}

TEST_F(TwoSides, WhatNoFriendSendsChangesNothing) {
  // Before the real messages: inputs far ahead, digests for ticks to come,
  // the link's own messages, and inputs that are not the rules' between
  // two players (a start, a level, the records, a name, the time left).
  hostPipe.extra = {
      Message{TickInputs{TickBound - 2, {{PauseKey{}}, {PauseKey{}}}}},
      Message{TickInputs{600, {{ButtonPress{}}}}},
      Message{StateDigests{900, {1, 2, 3}}},
      Message{Hello{"9", 9, 9, "Eve"}},
      Message{Refusal{.busy = true}},
      Message{Ack{static_cast<std::int32_t>(TickBound - 1)}},
  };
  hostPipe.change = [](Message& m) {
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
  EXPECT_FALSE(host.Over());
  ASSERT_GT(host.ConfirmedThrough(), 50);
  for (std::int64_t t = 0; t <= std::min(host.ConfirmedThrough(), guest.ConfirmedThrough()); ++t) {
    ASSERT_EQ(hostOwner.confirmed.at(t), guestOwner.confirmed.at(t)) << "tick " << t;
  }
  for (const replay::Event& e : host.Recording().events) {
    EXPECT_FALSE(replay::Is<LevelCommand>(e) || replay::Is<RecordsCommand>(e) ||
                 replay::Is<NameTyped>(e) || replay::Is<TimeLeftClick>(e));
  }
}

TEST_F(TwoSides, LeavingEndsBothAtTheSameTick) {
  StartBoth();
  RunTo(1500);
  guest.LocalInput(StartCommand{});  // F2 between two players leaves
  RunTo(3000);
  ASSERT_EQ(guestOwner.ended, std::vector<SessionEnd>{SessionEnd::Left});
  ASSERT_EQ(hostOwner.ended, std::vector<SessionEnd>{SessionEnd::FriendLeft});
  EXPECT_EQ(host.ConfirmedThrough(), guest.ConfirmedThrough());
  EXPECT_TRUE(host.Closed());
  EXPECT_TRUE(guest.Closed());
  EXPECT_EQ(host.Recording().events.size(), guest.Recording().events.size());
  EXPECT_EQ(host.Recording().claim, guest.Recording().claim);
  EXPECT_EQ(host.Recording().claim.end, MatchEnd::Left);
}

TEST_F(TwoSides, HelpAndAboutPauseBoth) {
  StartBoth();
  RunTo(5500);  // the serve has come
  ASSERT_EQ(host.GameState().Match().State().PlayState, PlayStatus::Running);
  guest.LocalInput(AboutCommand{});
  RunTo(6500);
  EXPECT_EQ(host.GameState().Match().State().PlayState, PlayStatus::Paused);
  EXPECT_EQ(guest.GameState().Match().State().PlayState, PlayStatus::Paused);
  host.LocalInput(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  RunTo(7500);
  EXPECT_EQ(guest.GameState().Match().State().PlayState, PlayStatus::Running);
  host.LocalInput(HelpCommand{});
  RunTo(8500);
  EXPECT_EQ(guest.GameState().Match().State().PlayState, PlayStatus::Paused);
}

}  // namespace
}  // namespace skorvane::net

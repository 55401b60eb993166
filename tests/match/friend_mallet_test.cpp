// The friend's mallet follows the friend's pointer by the player's rule turned
// half a turn: for the same pointer path on each one's own screen, mallet 1
// ends each tick at the half-turn of where mallet 0 ends, with the opposite
// velocity and the same speed.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/friend_input.h"
#include "match/player_input.h"
#include "sim/clock_random.h"
#include "sim/friend_mallet.h"
#include "sim/tick.h"

namespace skorvane {
namespace {

class NoDraws final : public RandomSource {
 public:
  double Draw() override { throw std::logic_error("the mallet's rule drew a random number"); }
};

class NoGoals final : public GoalHandler {
 public:
  void OnGoal(Goal) override { throw std::logic_error("a goal"); }
};

// The computer's mallet standing still, as the player's mallet does in the
// friend's run.
class StandingStill final : public OpponentMove {
 public:
  void MoveOpponent(RinkModel& model, RandomSource&) override {
    Mallet& m = model.mallets[OpponentMallet];
    m.SubX = m.X;
    m.SubY = m.Y;
  }
};

// Both mallets at the match's start places, at rest, on their targets; the
// puck at rest on the centre spot, out of every mallet's reach (a mallet's
// edge stops 10.5 px short of the centre line, the puck's 10 px).
RinkModel StartingRink() {
  RinkModel model;
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  model.target = PlayerTarget{model.mallets[PlayerMallet].X, model.mallets[PlayerMallet].Y};
  return model;
}

// A tick's pointer moves, each on the mover's own window.
using TickMoves = std::vector<PointerMove>;

PointerMove Rink(float x, float y) {
  return PointerMove{.over = Surface::VisibleRink, .x = x, .y = y};
}
PointerMove Panel(float x, float y, BoxOrigin rink = RinkAtLayout) {
  return PointerMove{.over = Surface::SidePanel, .x = x, .y = y, .rink = rink};
}
PointerMove Buffer(float x, float y) {
  return PointerMove{.over = Surface::BackBuffer, .x = x, .y = y};
}

struct PathCase {
  std::string name;
  std::vector<TickMoves> ticks;
  // 0: the half-turn is exact. Otherwise how far a place may stand from the
  // half-turn (in px) and a velocity from the opposite (in px/s).
  double placeTolerance = 0;
  double velocityTolerance = 0;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// One float's step just below 256: the half-turn 240 - x of a place the float
// grid holds only finely (below 16 px, a step of 2^-20) is rounded once to
// the coarser grid of the places near 240 (2^-16), so it may stand half that
// step from the exact one, and the two ends of a tick's move add up to one
// step, which the tick's 0.05 s makes 20 steps a second, plus the velocity's
// own rounding.
constexpr double GridStep = 1.0 / 65536;

std::vector<PathCase> Paths() {
  std::vector<PathCase> cases;
  cases.push_back({"Still", {{}, {}, {}}});
  cases.push_back({"SweepAcrossInWholePixels",
                   {{Rink(20, 300)},
                    {Rink(60, 300)},
                    {Rink(100, 310)},
                    {Rink(140, 320)},
                    {Rink(180, 330)},
                    {Rink(220, 340)},
                    {Rink(220, 340)}}});
  cases.push_back({"ForwardAndBackFast",
                   {{Rink(120, 380)}, {Rink(120, 230)}, {Rink(120, 384)}, {Rink(30, 240)}}});
  cases.push_back({"HeldAtEveryBound",
                   {{Rink(-50, 300)},
                    {Rink(500, 300)},
                    {Rink(120, 0)},
                    {Rink(120, 1000)},
                    {Rink(0, 0)},
                    {Rink(240, 400)},
                    {Rink(225.5f, 225.25f)}}});
  cases.push_back({"OverTheSidePanel",
                   {{Panel(100, 316)},
                    {Panel(41, 230)},
                    {Panel(300, 420)},
                    {Panel(160, 300, BoxOrigin{52, 30})}}});
  cases.push_back({"BackBufferIgnored", {{Rink(50, 300)}, {Buffer(200, 390)}, {Buffer(0, 0)}}});
  cases.push_back(
      {"LastMoveOfATickCounts",
       {{Rink(30, 250), Rink(200, 380), Rink(90, 300)}, {Rink(100, 300), Panel(80, 260)}}});
  cases.push_back({"QuarterPixels",
                   {{Rink(15.25f, 225.75f)}, {Rink(100.5f, 300.25f)}, {Rink(224.75f, 384.75f)}}});
  // Off the grid the half-turn rounds (see GridStep).
  cases.push_back({"FractionsOffTheGrid",
                   {{Rink(15.1f, 226.3f)},
                    {Rink(100.3f, 300.7f)},
                    {Rink(15.000001f, 384.9f)},
                    {Rink(200.0f / 3, 1000.0f / 3)},
                    {Panel(55.1f, 241.7f)}},
                   GridStep,
                   2 * 20 * GridStep + 1e-4});
  return cases;
}

class FriendMalletPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(FriendMalletPath, EndsAtTheHalfTurnOfThePlayersMallet) {
  const PathCase& c = GetParam();
  RinkModel player = StartingRink();  // the player moves mallet 0
  RinkModel guest = StartingRink();   // the friend moves mallet 1
  PlayerTarget friendTarget{guest.mallets[OpponentMallet].X, guest.mallets[OpponentMallet].Y};
  NoDrawing drawing;
  SilentSounds sounds;
  NoDraws random;
  NoGoals goals;
  TickHooks hooks{drawing, sounds, random, goals};
  StandingStill still;
  FriendMallet friendMallet(friendTarget);

  for (std::size_t tick = 0; tick < c.ticks.size(); ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    for (const PointerMove& move : c.ticks[tick]) {
      TrackPointer(player.target, move);
      TrackFriendPointer(friendTarget, move);
    }
    StepSimulation(player, still, hooks);
    StepSimulation(guest, friendMallet, hooks);

    const Mallet& p = player.mallets[PlayerMallet];
    const Mallet& f = guest.mallets[OpponentMallet];
    if (c.placeTolerance == 0) {
      EXPECT_EQ(friendTarget.X, RinkWidth - player.target.X);
      EXPECT_EQ(friendTarget.Y, RinkHeight - player.target.Y);
      EXPECT_EQ(f.X, RinkWidth - p.X);
      EXPECT_EQ(f.Y, RinkHeight - p.Y);
      EXPECT_EQ(f.VX, -p.VX);
      EXPECT_EQ(f.VY, -p.VY);
      EXPECT_EQ(f.Speed, p.Speed);
    } else {
      EXPECT_NEAR(f.X, RinkWidth - p.X, c.placeTolerance);
      EXPECT_NEAR(f.Y, RinkHeight - p.Y, c.placeTolerance);
      EXPECT_NEAR(f.VX, -p.VX, c.velocityTolerance);
      EXPECT_NEAR(f.VY, -p.VY, c.velocityTolerance);
      EXPECT_NEAR(f.Speed, p.Speed, c.velocityTolerance);
    }
    // Inside the friend's half, by the player's bounds turned.
    EXPECT_GE(f.X, FriendMinX);
    EXPECT_LE(f.X, FriendMaxX);
    EXPECT_GE(f.Y, FriendMinY);
    EXPECT_LE(f.Y, FriendMaxY);
    // The other mallet and the puck are left where they were.
    EXPECT_EQ(guest.mallets[PlayerMallet].X, 120);
    EXPECT_EQ(guest.mallets[PlayerMallet].Y, 360);
    EXPECT_EQ(guest.puck, (Puck{120, 200, 0, 0}));
    EXPECT_EQ(player.puck, (Puck{120, 200, 0, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FriendMalletPath, ::testing::ValuesIn(Paths()),
                         [](const auto& info) { return info.param.name; });

// The friend's hit is as strong as the player's: a puck met head-on by each
// mallet at the same speed leaves with the same speed down the rink as the
// player's leaves up it.
TEST(FriendMallet, HitsAsHardAsThePlayersMalletTurned) {
  struct Hit {
    float fromY, toY;
  };
  for (const Hit hit : {Hit{300, 240}, Hit{380, 260}, Hit{330, 300}}) {
    SCOPED_TRACE(hit.fromY);
    RinkModel player = StartingRink();
    RinkModel guest = StartingRink();
    // The player's mallet at (120, fromY) moving up to toY, the puck just
    // above its path; the friend's is the half-turn of that.
    player.mallets[PlayerMallet].X = player.mallets[PlayerMallet].SubX = 120;
    player.mallets[PlayerMallet].Y = player.mallets[PlayerMallet].SubY = hit.fromY;
    player.puck = Puck{120, hit.toY - 20, 0, 0};
    TrackPointer(player.target, Rink(120, hit.toY));
    guest.mallets[OpponentMallet].X = guest.mallets[OpponentMallet].SubX = 120;
    guest.mallets[OpponentMallet].Y = guest.mallets[OpponentMallet].SubY =
        static_cast<float>(RinkHeight - hit.fromY);
    guest.mallets[PlayerMallet].X = guest.mallets[PlayerMallet].SubX = 200;  // out of the way
    guest.target = PlayerTarget{200, 360};
    guest.puck = Puck{120, static_cast<float>(RinkHeight - (hit.toY - 20)), 0, 0};
    PlayerTarget friendTarget;
    TrackFriendPointer(friendTarget, Rink(120, hit.toY));
    NoDrawing drawing;
    SilentSounds sounds;
    ClockRandom random(1);
    NoGoals goals;
    TickHooks hooks{drawing, sounds, random, goals};
    StandingStill still;
    FriendMallet friendMallet(friendTarget);
    player.mallets[OpponentMallet].X = player.mallets[OpponentMallet].SubX = 40;  // out of the way
    player.mallets[OpponentMallet].Y = player.mallets[OpponentMallet].SubY = 40;
    StepSimulation(player, still, hooks);
    StepSimulation(guest, friendMallet, hooks);
    ASSERT_LT(player.puck.VY, 0) << "the player's mallet hit the puck up the rink";
    EXPECT_EQ(guest.puck.VY, -player.puck.VY);
    // The bounce's own arithmetic is not a mirror: a head-on hit leaves a
    // sideways drift of a few thousandths of a pixel a second that keeps its
    // sign for either mallet. Its size is the same.
    EXPECT_EQ(std::fabs(guest.puck.VX), std::fabs(player.puck.VX));
  }
}

}  // namespace
}  // namespace skorvane

// The player's pointer becomes the mallet's target, held in the player's half.

#include <gtest/gtest.h>

#include <string>

#include "match/player_input.h"
#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

// One pointer move with the places of both boxes at that moment, and the target it must give in
// rink pixels.
struct PointerCase {
  const char* name;
  Surface over;
  float x, y;
  BoxOrigin rink, panel;  // where the two boxes stand at the event
  float targetX, targetY;
};

constexpr BoxOrigin LayoutRink = RinkAtLayout;
constexpr BoxOrigin LayoutPanel = PanelAtLayout;

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerTest : public ::testing::TestWithParam<PointerCase> {};

// The starting target (50, 250) shares neither coordinate with any expected result, so a move that
// was dropped, or that set only one of the two, would fail.
TEST_P(PointerTest, PointerBecomesTheClampedTargetInRinkPixels) {
  const PointerCase& c = GetParam();
  PlayerTarget target{50, 250};
  TrackPointer(target,
               PointerMove{.over = c.over, .x = c.x, .y = c.y, .rink = c.rink, .panel = c.panel});
  EXPECT_EQ(target.X, c.targetX);
  EXPECT_EQ(target.Y, c.targetY);
}

// The target is held to x from 15 to 225 and y from 225.5 to 385, bounds included. A panel move is
// first shifted by the panel's place less the rink's: in the layout (140, 316) becomes (100, 300).
// The clamp comes after the shift, so (20, 300) gives x -20 and then 15. With the boxes moved, 145
// + 5 - 50 is 100 and 328 + 2 - 30 is 300.
INSTANTIATE_TEST_SUITE_P(
    Moves, PointerTest,
    ::testing::Values(PointerCase{"InsideThePlayersHalf", Surface::VisibleRink, 100, 300,
                                  LayoutRink, LayoutPanel, 100, 300},
                      PointerCase{"FractionsPassUnchanged", Surface::VisibleRink, 120.25f, 300.75f,
                                  LayoutRink, LayoutPanel, 120.25f, 300.75f},
                      PointerCase{"LeftAndAboveTheHalf", Surface::VisibleRink, 3, 100, LayoutRink,
                                  LayoutPanel, 15, 225.5f},
                      PointerCase{"OpponentsBackWall", Surface::VisibleRink, 120, 0, LayoutRink,
                                  LayoutPanel, 120, 225.5f},
                      PointerCase{"JustBelowTheLowerYBound", Surface::VisibleRink, 120, 225.25f,
                                  LayoutRink, LayoutPanel, 120, 225.5f},
                      PointerCase{"JustAboveTheLowerYBound", Surface::VisibleRink, 120, 225.75f,
                                  LayoutRink, LayoutPanel, 120, 225.75f},
                      PointerCase{"ExactlyOnTheBoundsLow", Surface::VisibleRink, 15, 385,
                                  LayoutRink, LayoutPanel, 15, 385},
                      PointerCase{"ExactlyOnTheBoundsHigh", Surface::VisibleRink, 225, 385,
                                  LayoutRink, LayoutPanel, 225, 385},
                      PointerCase{"RightOfAndBelowTheRink", Surface::VisibleRink, 239, 399,
                                  LayoutRink, LayoutPanel, 225, 385},
                      PointerCase{"PanelIsTranslatedIntoTheRink", Surface::SidePanel, 140, 316,
                                  LayoutRink, LayoutPanel, 100, 300},
                      PointerCase{"PanelLeftOfTheRink", Surface::SidePanel, 20, 300, LayoutRink,
                                  LayoutPanel, 15, 284},
                      PointerCase{"PanelBelowTheRink", Surface::SidePanel, 100, 440, LayoutRink,
                                  LayoutPanel, 60, 385},
                      PointerCase{"PanelWithTheBoxesMoved", Surface::SidePanel, 145, 328,
                                  BoxOrigin{50, 30}, BoxOrigin{5, 2}, 100, 300}),
    [](const auto& info) { return std::string(info.param.name); });

// The point would be a valid target over the visible rink, so only the surface can be the reason
// the target stays put.
TEST(PointerOverBackBufferTest, IsIgnored) {
  PlayerTarget target{50, 250};
  TrackPointer(target, PointerMove{.over = Surface::BackBuffer, .x = 100, .y = 300});
  EXPECT_EQ(target.X, 50);
  EXPECT_EQ(target.Y, 250);
}

// The places come with each move: a move after the rink has moved is
// translated by the new offset.
TEST(PointerOverPanelTest, TakesTheSurfacesPlacesFromEachMove) {
  MatchRig rig;
  MovePointer(rig.match, Surface::SidePanel, 140, 316);
  EXPECT_EQ(rig.model.target.X, 100);
  rig.match.Apply(
      PointerMove{.over = Surface::SidePanel, .x = 140, .y = 316, .rink = BoxOrigin{60, 16}});
  // The rink now stands at x 60 instead of the layout's 40, so the same pointer x of 140 gives 80
  // where it gave 100 before.
  EXPECT_EQ(rig.model.target.X, 80);
}

// The target starts at (0, 0), and the first tick puts the mallet there. That point lies outside
// the player's half: the bounds are applied when a pointer move sets the target, not when the tick
// moves the mallet.
TEST(PlayerMalletTest, WithoutPointerMovementTheFirstTickPutsTheMalletAtTheOrigin) {
  MatchRig rig;
  EXPECT_EQ(rig.model.mallets[PlayerMallet].Y, 360);  // the reset place until the first tick
  // The simulation timer is off in Idle, so a press is needed before any tick can run.
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.scheduler.Advance(SimulationIntervalMs);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].X, 0);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].Y, 0);
}

TEST(PlayerMalletTest, MovingWhilePausedTakesEffectAtTheFirstTickAfterResuming) {
  MatchRig rig;
  rig.StartAndServe();
  rig.ParkPuck();
  // Parking the puck only set the target to (200, 300); these ticks bring the mallet there, which
  // gives the pause a known place to hold.
  rig.scheduler.Advance(100);
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  MovePointer(rig.match, Surface::VisibleRink, 60, 330);
  rig.scheduler.Advance(1000);
  // The move during the pause has changed the target, but with the simulation off the mallet stays
  // where the last tick left it.
  EXPECT_EQ(rig.model.mallets[PlayerMallet].X, 200);

  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  // A single tick takes the mallet all the way from (200, 300) to the new target.
  rig.scheduler.Advance(SimulationIntervalMs);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].X, 60);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].Y, 330);
}

// The pointer moves before Start and not after it. The target must keep its place, or a player
// holding the pointer still would lose the mallet's position when the new match begins.
TEST(PlayerMalletTest, TheTargetSurvivesAMatchReset) {
  MatchRig rig;
  MovePointer(rig.match, Surface::VisibleRink, 70, 310);
  rig.match.Apply(StartCommand{});
  EXPECT_EQ(rig.model.target.X, 70);
  EXPECT_EQ(rig.model.target.Y, 310);
}

}  // namespace
}  // namespace skorvane::testing

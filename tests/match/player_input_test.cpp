// The player's pointer becomes the mallet's target, held in the player's half.

#include <gtest/gtest.h>

#include <string>

#include "match/player_input.h"
#include "match_rig.h"

namespace skorvane::testing {
namespace {

struct PointerCase {
  const char* name;
  std::int16_t element;
  float x, y;
  BoxOrigin rink, panel;  // where the two boxes stand at the event
  float targetX, targetY;
};

constexpr BoxOrigin LayoutRink{40, 16};
constexpr BoxOrigin LayoutPanel{0, 0};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerTest, PointerBecomesTheClampedTargetInRinkPixels) {
  const PointerCase& c = GetParam();
  HeadlessShell surfaces;
  surfaces.origins[VisibleRink] = c.rink;
  surfaces.origins[SidePanel] = c.panel;
  PlayerTarget target{50, 250};
  TrackPointer(target, c.element, c.x, c.y, surfaces);
  EXPECT_EQ(target.X, c.targetX);
  EXPECT_EQ(target.Y, c.targetY);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PointerTest,
    ::testing::Values(
        PointerCase{"InsideThePlayersHalf", VisibleRink, 100, 300, LayoutRink, LayoutPanel, 100,
                    300},
        PointerCase{"FractionsPassUnchanged", VisibleRink, 120.25f, 300.75f, LayoutRink,
                    LayoutPanel, 120.25f, 300.75f},
        PointerCase{"LeftAndAboveTheHalf", VisibleRink, 3, 100, LayoutRink, LayoutPanel, 15,
                    225.5f},
        PointerCase{"OpponentsBackWall", VisibleRink, 120, 0, LayoutRink, LayoutPanel, 120, 225.5f},
        PointerCase{"JustBelowTheLowerYBound", VisibleRink, 120, 225.25f, LayoutRink, LayoutPanel,
                    120, 225.5f},
        PointerCase{"JustAboveTheLowerYBound", VisibleRink, 120, 225.75f, LayoutRink, LayoutPanel,
                    120, 225.75f},
        PointerCase{"ExactlyOnTheBoundsLow", VisibleRink, 15, 385, LayoutRink, LayoutPanel, 15,
                    385},
        PointerCase{"ExactlyOnTheBoundsHigh", VisibleRink, 225, 385, LayoutRink, LayoutPanel, 225,
                    385},
        PointerCase{"RightOfAndBelowTheRink", VisibleRink, 239, 399, LayoutRink, LayoutPanel, 225,
                    385},
        PointerCase{"PanelIsTranslatedIntoTheRink", SidePanel, 140, 316, LayoutRink, LayoutPanel,
                    100, 300},
        PointerCase{"PanelLeftOfTheRink", SidePanel, 20, 300, LayoutRink, LayoutPanel, 15, 284},
        PointerCase{"PanelBelowTheRink", SidePanel, 100, 440, LayoutRink, LayoutPanel, 60, 385},
        PointerCase{"PanelWithTheBoxesMoved", SidePanel, 145, 328, BoxOrigin{50, 30},
                    BoxOrigin{5, 2}, 100, 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerOverBackBufferTest, IsIgnored) {
  HeadlessShell surfaces;
  PlayerTarget target{50, 250};
  TrackPointer(target, BackBuffer, 100, 300, surfaces);
  EXPECT_EQ(target.X, 50);
  EXPECT_EQ(target.Y, 250);
}

TEST(PointerOverPanelTest, ReadsTheBoxesAtEachEvent) {
  MatchRig rig;
  rig.match.OnPointerMoved(SidePanel, 140, 316);
  EXPECT_EQ(rig.model.target.X, 100);
  rig.shell.origins[VisibleRink] = BoxOrigin{60, 16};
  rig.match.OnPointerMoved(SidePanel, 140, 316);
  EXPECT_EQ(rig.model.target.X, 80);
}

TEST(PlayerMalletTest, WithoutPointerMovementTheFirstTickPutsTheMalletAtTheOrigin) {
  MatchRig rig;
  EXPECT_EQ(rig.model.mallets[PlayerMallet].Y, 360);  // the reset place until the first tick
  rig.match.OnButtonPressed(VisibleRink, LeftButton);
  rig.scheduler.Advance(SimulationIntervalMs);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].X, 0);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].Y, 0);
}

TEST(PlayerMalletTest, MovingWhilePausedTakesEffectAtTheFirstTickAfterResuming) {
  MatchRig rig;
  rig.StartAndServe();
  rig.ParkPuck();
  rig.scheduler.Advance(100);
  rig.match.OnButtonPressed(VisibleRink, RightButton);
  rig.match.OnPointerMoved(VisibleRink, 60, 330);
  rig.scheduler.Advance(1000);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].X, 200);

  rig.match.OnButtonPressed(VisibleRink, LeftButton);
  rig.scheduler.Advance(SimulationIntervalMs);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].X, 60);
  EXPECT_EQ(rig.model.mallets[PlayerMallet].Y, 330);
}

TEST(PlayerMalletTest, TheTargetSurvivesAMatchReset) {
  MatchRig rig;
  rig.match.OnPointerMoved(VisibleRink, 70, 310);
  rig.match.StartCommand();
  EXPECT_EQ(rig.model.target.X, 70);
  EXPECT_EQ(rig.model.target.Y, 310);
}

}  // namespace
}  // namespace skorvane::testing

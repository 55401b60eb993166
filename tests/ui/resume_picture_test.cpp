// What the player sees after a pause and a resume, or a new start: a whole
// match runs in virtual time onto the real renderer, and a few ticks later the
// visible rink shows the model and nothing else, no trace of a mallet where it
// stood before.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "match/player_input.h"
#include "sim/clock_random.h"
#include "tests/ui/sheet_test_support.h"
#include "ui/rink_renderer.h"

namespace skorvane::ui {
namespace {

// A pointer move over the visible rink.
PointerMove RinkAt(float x, float y) {
  return PointerMove{.over = Surface::VisibleRink, .x = x, .y = y};
}

using namespace testing;
using headless::MemoryFiles;
using headless::VirtualScheduler;
using headless::VirtualTimer;

// A record book that never has a record, so a win opens no windows.
class NoRecords final : public RecordBook {
 public:
  std::string Text(int) const override { return "NO RECORD"; }
  void SetText(int, std::string) override {}
  bool IsBetter(int, int, int, std::string_view) const override { return false; }
  std::string Format(int, int, std::string_view) const override { return ""; }
  void Save() override {}
};

class PictureRig {
 public:
  explicit PictureRig(std::uint64_t seed)
      : renderer(Sheet()),
        random(seed),
        game(kit.Ports({.random = random, .records = records, .drawing = &renderer})),
        match(game.Match()) {
    simulationTimer.SetHandler([this] { match.Apply(SimulationTick{}); });
    countdownTimer.SetHandler([this] { match.Apply(CountdownTick{}); });
    clockTimer.SetHandler([this] { match.Apply(ClockTick{}); });
    match.SetUpAtLevelZero();
  }

  void Ticks(int n) { scheduler.Advance(n * SimulationIntervalMs); }

  // The rink as a clean redraw of the model shows it: the empty rink with the
  // mallets at their end-of-tick places and the puck. Where the puck and a
  // mallet overlap, the mallet drawn last in the tick is on top.
  QImage CleanPicture() const {
    RinkModel model = game.Model();
    for (Mallet& m : model.mallets) {
      m.SubX = m.X;
      m.SubY = m.Y;
    }
    RinkRenderer clean(Sheet());
    clean.RedrawRink(model);
    const QRect puck(Corner(model.puck.X, 10), Corner(model.puck.Y, 10), 20, 20);
    for (int i = 0; i < 2; ++i) {
      const Mallet& m = model.mallets[static_cast<std::size_t>(i)];
      if (m.X == 0 && m.Y == 0) continue;
      if (puck.intersects(QRect(Corner(m.X, 15), Corner(m.Y, 15), 30, 30)))
        clean.DrawMallet(i, m.X, m.Y, m.X, m.Y);
    }
    return clean.VisibleRink().copy();
  }

  // The first pixel where the visible rink differs from the clean picture, or
  // empty.
  std::string FirstStrayPixel() const {
    const QImage clean = CleanPicture();
    const QImage& shown = renderer.VisibleRink();
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 240; ++x) {
        if (Pixel(shown, x, y) != Pixel(clean, x, y))
          return "at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
    return "";
  }

  static int Corner(float v, int r) {
    return static_cast<int>(std::nearbyint(v - static_cast<float>(r)));
  }

  headless::HeadlessKit kit;
  VirtualScheduler& scheduler = kit.scheduler;
  VirtualTimer& simulationTimer = kit.simulationTimer;
  VirtualTimer& countdownTimer = kit.countdownTimer;
  VirtualTimer& clockTimer = kit.clockTimer;
  RinkRenderer renderer;
  ClockRandom random;
  NoRecords records;
  Game game;
  MatchController& match;
};

struct ResumeCase {
  const char* name;
  int level;
  std::uint64_t seed;
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class ResumePictureTest : public ::testing::TestWithParam<ResumeCase> {};

// Forty pauses at different moments of a match, each resumed at once; three
// ticks after each resume the rink shows exactly the model.
TEST_P(ResumePictureTest, ThreeTicksAfterEachResumeTheRinkIsACleanRedrawOfTheModel) {
  const ResumeCase& c = GetParam();
  PictureRig rig(c.seed);
  rig.match.Apply(LevelCommand{c.level});
  rig.match.Apply(RinkAt(120, 330));
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.scheduler.Advance(5 * CountdownIntervalMs);
  int checked = 0;
  for (int pause = 0; pause < 40; ++pause) {
    // The player's hand wanders across its half.
    rig.match.Apply(RinkAt(static_cast<float>(40 + (pause * 37) % 160),
                           static_cast<float>(260 + (pause * 23) % 110)));
    rig.Ticks(7 + pause % 5);
    if (rig.match.State().PlayState == PlayStatus::Idle) {
      rig.match.Apply(ButtonPress{.over = Surface::VisibleRink,
                                  .button = Button::Left});  // the match ended: a new one
      continue;
    }
    if (!rig.simulationTimer.IsEnabled()) continue;
    rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
    rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.Ticks(3);
    SCOPED_TRACE("pause " + std::to_string(pause));
    ASSERT_EQ(rig.FirstStrayPixel(), "");
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Levels, ResumePictureTest,
                         ::testing::Values(ResumeCase{"Level0", 0, 11}, ResumeCase{"Level1", 1, 12},
                                           ResumeCase{"Level2", 2, 13}, ResumeCase{"Level3", 3, 14},
                                           ResumeCase{"Level4", 4, 15},
                                           ResumeCase{"Level5", 5, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Start command (F2) while the player's mallet still stands at the
// pointer's first place (0, 0), before the pointer has ever moved: once the
// pointer moves, the quarter mallet in the rink's top-left corner is gone.
TEST(StartPictureTest, F2BeforeThePointerMovedLeavesNoQuarterMalletInTheCorner) {
  PictureRig rig(21);
  rig.match.Apply(StartCommand{});
  rig.Ticks(10);
  EXPECT_EQ(Pixel(rig.renderer.VisibleRink(), 0, 0),
            Pixel(Sheet(), sheet::PlayerMalletSprite.x + 15, sheet::PlayerMalletSprite.y + 15));
  rig.match.Apply(StartCommand{});
  rig.Ticks(10);
  rig.match.Apply(RinkAt(120, 330));
  rig.Ticks(3);
  EXPECT_EQ(rig.FirstStrayPixel(), "");
  EXPECT_EQ(Pixel(rig.renderer.VisibleRink(), 0, 0), Pixel(Sheet(), 0, 0));
}

}  // namespace
}  // namespace skorvane::ui

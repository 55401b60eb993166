// The player going away in each phase of a match (leaving the game sends the
// same pause request as Esc; P and Pause send the pause key), what they find
// on coming back ten seconds later, and how the match goes on from there, in
// virtual time.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/match/match_rig.h"

namespace skorvane::testing {
namespace {

constexpr std::int64_t AwayMs = 10'000;

struct Step {
  const char* name;
  std::function<void(MatchController&)> run;
};

const Step Leave{"Leave", [](MatchController& m) { m.Apply(PauseRequest{}); }};
const Step Key{"PauseKey", [](MatchController& m) { m.Apply(PauseKey{}); }};
const Step LeftButton{"LeftButton", [](MatchController& m) {
                        m.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
                      }};

// A countdown left at `atMs` after the starting press (its digits come at 1, 2,
// 3 and 4 s, the serve at 5 s): `shown` digits had been shown, the last of
// them `digit`.
struct CountdownCase {
  std::int64_t atMs;
  int shown;
  const char* digit;
  Step away;
  Step back;
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
  *os << c.away.name << " at " << c.atMs << " ms, back by " << c.back.name;
}

class CountdownAwayTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownAwayTest, HoldsWhereItStandsAndGoesOnFromTheStartOfItsDigit) {
  const CountdownCase& c = GetParam();
  MatchRig rig;
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.scheduler.Advance(c.atMs);
  ASSERT_EQ(rig.Phase(), "Countdown");
  ASSERT_EQ(rig.State().CountdownStep, c.shown);
  const Puck before = rig.model.puck;

  c.away.run(rig.match);
  rig.scheduler.Advance(AwayMs);

  // What the player finds: the countdown where it stood, paused, nothing served.
  EXPECT_EQ(rig.Phase(), "Paused");
  EXPECT_EQ(rig.NoticeMismatch("Paused"), "");
  EXPECT_TRUE(rig.labels[MatchLabel::CountdownDigit].visible);
  EXPECT_EQ(rig.labels[MatchLabel::CountdownDigit].text, c.digit);
  EXPECT_EQ(rig.State().CountdownStep, c.shown);
  EXPECT_EQ(rig.labels[MatchLabel::TimeLeft].text, "3:00");
  EXPECT_EQ(rig.State().ElapsedSeconds, 0);
  EXPECT_EQ(rig.model.puck.X, before.X);
  EXPECT_EQ(rig.model.puck.Y, before.Y);
  EXPECT_EQ(rig.model.puck.VX, 0);
  EXPECT_EQ(rig.model.puck.VY, 0);
  // The right button and Esc leave it held.
  rig.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  rig.match.Apply(PauseRequest{});
  EXPECT_EQ(rig.Phase(), "Paused");

  // Back: the digit showing stands a whole second again, then the countdown
  // goes on to its serve, and the clock starts with it.
  c.back.run(rig.match);
  EXPECT_EQ(rig.Phase(), "Countdown");
  EXPECT_EQ(rig.NoticeMismatch("Countdown"), "");
  rig.scheduler.Advance(CountdownIntervalMs - 1);
  EXPECT_EQ(rig.labels[MatchLabel::CountdownDigit].text, c.digit);
  EXPECT_EQ(rig.State().CountdownStep, c.shown);
  const int ticksToServe = 5 - c.shown;
  rig.scheduler.Advance(1 + (ticksToServe - 1) * std::int64_t{CountdownIntervalMs} - 1);
  EXPECT_EQ(rig.Phase(), "Countdown") << "served early";
  rig.scheduler.Advance(1);
  EXPECT_EQ(rig.Phase(), "Play");
  EXPECT_FALSE(rig.labels[MatchLabel::CountdownDigit].visible);
  EXPECT_EQ(rig.model.puck.VX, ServeUpVX);
  EXPECT_EQ(rig.model.puck.VY, ServeUpVY);
  EXPECT_EQ(rig.labels[MatchLabel::TimeLeft].text, "3:00");
  rig.ParkPuck();
  rig.scheduler.Advance(CountdownIntervalMs);
  EXPECT_EQ(rig.labels[MatchLabel::TimeLeft].text, "2:59");
}

INSTANTIATE_TEST_SUITE_P(Digits, CountdownAwayTest,
                         ::testing::Values(CountdownCase{500, 0, "", Leave, LeftButton},
                                           CountdownCase{1500, 1, "3", Leave, LeftButton},
                                           CountdownCase{2500, 2, "2", Leave, Key},
                                           CountdownCase{3999, 3, "1", Key, Key},
                                           CountdownCase{4500, 4, "0", Key, LeftButton},
                                           CountdownCase{4999, 4, "0", Leave, Key}),
                         [](const auto& info) {
                           return "At" + std::to_string(info.param.atMs) + "ms" +
                                  info.param.away.name + "Back" + info.param.back.name;
                         });

class AwayTest : public ::testing::Test {
 protected:
  // Into play, the puck parked so that no goal comes, `ms` after the serve.
  void Play(std::int64_t ms) {
    rig_.StartAndServe();
    rig_.ParkPuck();
    rig_.scheduler.Advance(ms);
    ASSERT_EQ(rig_.Phase(), "Play");
  }
  MatchRig rig_;
};

TEST_F(AwayTest, LeavingOrThePauseKeyInPlayStopsTheClockUntilTheLeftButtonOrTheKey) {
  for (const Step& away : {Leave, Key}) {
    for (const Step& back : {LeftButton, Key}) {
      SCOPED_TRACE(std::string(away.name) + " then " + back.name);
      rig_.match.Apply(StartCommand{});
      rig_.scheduler.Advance(5 * CountdownIntervalMs);
      rig_.ParkPuck();
      rig_.scheduler.Advance(3500);
      ASSERT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:57");
      away.run(rig_.match);
      rig_.scheduler.Advance(AwayMs);
      EXPECT_EQ(rig_.Phase(), "Paused");
      EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:57");
      back.run(rig_.match);
      EXPECT_EQ(rig_.Phase(), "Play");
      rig_.scheduler.Advance(CountdownIntervalMs);
      EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, "2:56");
    }
  }
}

TEST_F(AwayTest, LeavingAgainWhilePausedChangesNothingAndTheKeyResumesAnOrdinaryPauseIntoPlay) {
  Play(1500);
  rig_.match.Apply(PauseRequest{});
  rig_.log.clear();
  rig_.match.Apply(PauseRequest{});
  rig_.scheduler.Advance(AwayMs);
  EXPECT_EQ(rig_.Phase(), "Paused");
  EXPECT_TRUE(rig_.log.empty());
  rig_.match.Apply(PauseKey{});
  EXPECT_EQ(rig_.Phase(), "Play") << "an ordinary pause resumes into play, not a countdown";
}

TEST_F(AwayTest, TheCountdownAfterAGoalHoldsTooAndServesTowardTheSideThatConceded) {
  Play(500);
  rig_.AimAtGoal(Goal::ForOpponent);
  rig_.scheduler.AdvanceUntil([&] { return rig_.State().OpponentScore == 1; }, 1000);
  ASSERT_EQ(rig_.Phase(), "Countdown");
  rig_.scheduler.Advance(2500);
  ASSERT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");
  const std::string timeLeft = rig_.labels[MatchLabel::TimeLeft].text;

  rig_.match.Apply(PauseRequest{});
  rig_.scheduler.Advance(AwayMs);
  EXPECT_EQ(rig_.Phase(), "Paused");
  EXPECT_EQ(rig_.labels[MatchLabel::CountdownDigit].text, "2");
  EXPECT_EQ(rig_.labels[MatchLabel::TimeLeft].text, timeLeft);
  EXPECT_EQ(rig_.State().OpponentScore, 1);

  rig_.match.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Left});
  rig_.scheduler.Advance(3 * CountdownIntervalMs - 1);
  EXPECT_EQ(rig_.Phase(), "Countdown");
  rig_.scheduler.Advance(1);
  EXPECT_EQ(rig_.Phase(), "Play");
  EXPECT_EQ(rig_.model.puck.VY, ServeDownVY);
}

TEST_F(AwayTest, StartOrALevelChangeEndsAHeldCountdownAndTheNextPauseIsAnOrdinaryOne) {
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig_.scheduler.Advance(1500);
  rig_.match.Apply(PauseRequest{});
  rig_.match.Apply(StartCommand{});
  EXPECT_EQ(rig_.Phase(), "Countdown");
  rig_.scheduler.Advance(4 * CountdownIntervalMs);  // on from its digit, as Start does
  rig_.ParkPuck();
  rig_.scheduler.Advance(1500);
  ASSERT_EQ(rig_.Phase(), "Play");
  rig_.match.Apply(PauseRequest{});
  rig_.match.Apply(PauseKey{});
  EXPECT_EQ(rig_.Phase(), "Play") << "no countdown left held behind the Start";

  rig_.match.Apply(StartCommand{});
  rig_.scheduler.Advance(500);
  rig_.match.Apply(PauseKey{});
  rig_.match.Apply(LevelCommand{3});
  EXPECT_EQ(rig_.Phase(), "Idle");
  rig_.match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  EXPECT_EQ(rig_.Phase(), "Countdown");
}

}  // namespace
}  // namespace skorvane::testing

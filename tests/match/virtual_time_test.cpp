// The fake scheduler keeps the timer rules the match depends on.

#include "tests/support/virtual_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skorvane::testing {
namespace {

// Two timers share one virtual clock, and each call is recorded as its name and the time it fired,
// so a test compares whole schedules as strings. The scheduler is declared first because both
// timer references are initialised from it. The timers start off, so a test turns on the ones it
// needs.
class VirtualTimeTest : public ::testing::Test {
 protected:
  VirtualScheduler scheduler_;
  std::vector<std::string> calls_;
  VirtualTimer& fast_ = scheduler_.AddTimer("fast", 25);
  VirtualTimer& slow_ = scheduler_.AddTimer("slow", 1000);

  void SetUp() override {
    fast_.SetHandler([this] { calls_.push_back("fast@" + std::to_string(scheduler_.Now())); });
    slow_.SetHandler([this] { calls_.push_back("slow@" + std::to_string(scheduler_.Now())); });
  }
};

// Turned on at 400, the slow timer is due at 1400. The second turning on comes at 1100; had it
// restarted the interval, the call would have moved to 2100.
TEST_F(VirtualTimeTest, TurningOnStartsAFreshIntervalAndTurningOnAgainChangesNothing) {
  scheduler_.Advance(400);
  slow_.SetEnabled(true);
  scheduler_.Advance(700);
  slow_.SetEnabled(true);  // already on: the interval under way goes on
  scheduler_.Advance(299);
  EXPECT_TRUE(calls_.empty());
  scheduler_.Advance(1);
  EXPECT_EQ(calls_, std::vector<std::string>{"slow@1400"});
}

// The 900 ms already run are lost: turned on again at 5900, the timer is due at 6900, not at 6000
// as it would be with 100 ms left.
TEST_F(VirtualTimeTest, TurningOffDiscardsThePartOfTheIntervalThatHasRun) {
  slow_.SetEnabled(true);
  scheduler_.Advance(900);
  slow_.SetEnabled(false);
  scheduler_.Advance(5000);
  slow_.SetEnabled(true);
  scheduler_.Advance(999);
  EXPECT_TRUE(calls_.empty());
  scheduler_.Advance(1);
  EXPECT_EQ(calls_, std::vector<std::string>{"slow@6900"});
}

TEST_F(VirtualTimeTest, DueCallsFireInTimeOrderWithTiesInTheOrderTheTimersWereAdded) {
  slow_.SetEnabled(true);
  scheduler_.Advance(960);
  // Turned on at 960, the fast timer is due at 985 and 1010, on either side of the slow one's
  // 1000.
  fast_.SetEnabled(true);
  scheduler_.Advance(40);
  scheduler_.Advance(25);
  EXPECT_EQ(calls_, (std::vector<std::string>{"fast@985", "slow@1000", "fast@1010"}));
}

TEST_F(VirtualTimeTest, ARunningHandlerIsNotReenteredWhileTheOthersFireAndNothingIsCaughtUp) {
  int slowCalls = 0;
  slow_.SetHandler([&] {
    ++slowCalls;
    // The nested advance runs from 1000 to 4000 inside the handler, so the slow calls due at 2000,
    // 3000 and 4000 are dropped. The fast timer fires throughout: 4000 / 25 = 160 calls.
    if (slowCalls == 1) scheduler_.Advance(3000);  // a modal box open for 3 s
  });
  slow_.SetEnabled(true);
  fast_.SetEnabled(true);
  scheduler_.Advance(1000);
  EXPECT_EQ(scheduler_.Now(), 4000);
  EXPECT_EQ(slowCalls, 1);
  EXPECT_EQ(slow_.Dropped(), 3);
  EXPECT_EQ(fast_.Calls(), 160);  // the other timer kept firing meanwhile
  scheduler_.Advance(999);
  EXPECT_EQ(slowCalls, 1);  // the dropped calls are not made up
  scheduler_.Advance(1);
  EXPECT_EQ(slowCalls, 2);
}

TEST_F(VirtualTimeTest, AHandlerThatTurnsItsOwnTimerOffAndOnStartsAFreshInterval) {
  slow_.SetHandler([&] {
    calls_.push_back("slow@" + std::to_string(scheduler_.Now()));
    // The handler starts at 1000 and turns its timer off and on at 1300, so the next call is due
    // at 2300. The interval that was running would have ended at 2000.
    scheduler_.Advance(300);
    slow_.SetEnabled(false);
    slow_.SetEnabled(true);
  });
  slow_.SetEnabled(true);
  scheduler_.Advance(2299);
  EXPECT_EQ(calls_, std::vector<std::string>{"slow@1000"});
  scheduler_.Advance(1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"slow@1000", "slow@2300"}));
}

TEST_F(VirtualTimeTest, TimeCannotGoBack) {
  EXPECT_THROW(scheduler_.Advance(-1), std::invalid_argument);
}

}  // namespace
}  // namespace skorvane::testing

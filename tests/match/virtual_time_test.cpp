// The fake scheduler keeps the timer rules the match depends on.

#include "support/virtual_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skorvane::testing {
namespace {

// Drives a 25 ms and a 1000 ms timer on one virtual clock and checks when their handlers run. Each
// handler appends its timer's name and the current time to a shared list, which most tests compare
// whole. The scheduler is declared before the two timer references because their initializers call
// it.
class VirtualTimeTest : public ::testing::Test {
 protected:
  VirtualScheduler scheduler;
  std::vector<std::string> calls;
  VirtualTimer& fast = scheduler.AddTimer("fast", 25);
  VirtualTimer& slow = scheduler.AddTimer("slow", 1000);

  void SetUp() override {
    fast.SetHandler([this] { calls.push_back("fast@" + std::to_string(scheduler.Now())); });
    slow.SetHandler([this] { calls.push_back("slow@" + std::to_string(scheduler.Now())); });
  }
};

TEST_F(VirtualTimeTest, TurningOnStartsAFreshIntervalAndTurningOnAgainChangesNothing) {
  scheduler.Advance(400);
  // The 400 ms spent switched off do not count: the interval starts here, so the call is due at
  // 1400.
  slow.SetEnabled(true);
  scheduler.Advance(700);
  slow.SetEnabled(true);  // already on: the interval under way goes on
  scheduler.Advance(299);
  EXPECT_TRUE(calls.empty());
  scheduler.Advance(1);
  EXPECT_EQ(calls, std::vector<std::string>{"slow@1400"});
}

TEST_F(VirtualTimeTest, TurningOffDiscardsThePartOfTheIntervalThatHasRun) {
  slow.SetEnabled(true);
  scheduler.Advance(900);
  slow.SetEnabled(false);
  scheduler.Advance(5000);
  // The clock stands at 5900, and a whole interval from here ends at 6900. Had the first 900 ms
  // been kept, the call would have come at 6000.
  slow.SetEnabled(true);
  scheduler.Advance(999);
  EXPECT_TRUE(calls.empty());
  scheduler.Advance(1);
  EXPECT_EQ(calls, std::vector<std::string>{"slow@6900"});
}

TEST_F(VirtualTimeTest, DueCallsFireInTimeOrderWithTiesInTheOrderTheTimersWereAdded) {
  slow.SetEnabled(true);
  scheduler.Advance(960);
  fast.SetEnabled(true);
  // One step covers two calls, fast at 960 + 25 = 985 and slow at 1000, and each handler reads its
  // own due time from Now, not the end of the step.
  scheduler.Advance(40);
  scheduler.Advance(25);
  EXPECT_EQ(calls, (std::vector<std::string>{"fast@985", "slow@1000", "fast@1010"}));
}

TEST_F(VirtualTimeTest, ARunningHandlerIsNotReenteredWhileTheOthersFireAndNothingIsCaughtUp) {
  int slowCalls = 0;
  slow.SetHandler([&] {
    ++slowCalls;
    if (slowCalls == 1) scheduler.Advance(3000);  // a modal box open for 3 s
  });
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  scheduler.Advance(1000);
  // The handler's inner advance passes the outer one's end at 1000, so the clock stays at 4000.
  EXPECT_EQ(scheduler.Now(), 4000);
  EXPECT_EQ(slowCalls, 1);
  // The calls due at 2000, 3000 and 4000 met the handler still running. The grid goes on
  // regardless, which puts the next call at 5000.
  EXPECT_EQ(slow.Dropped(), 3);
  EXPECT_EQ(fast.Calls(), 160);  // the other timer kept firing meanwhile
  scheduler.Advance(999);
  EXPECT_EQ(slowCalls, 1);  // the dropped calls are not made up
  scheduler.Advance(1);
  EXPECT_EQ(slowCalls, 2);
}

TEST_F(VirtualTimeTest, AHandlerThatTurnsItsOwnTimerOffAndOnStartsAFreshInterval) {
  slow.SetHandler([&] {
    calls.push_back("slow@" + std::to_string(scheduler.Now()));
    scheduler.Advance(300);
    slow.SetEnabled(false);
    slow.SetEnabled(true);
  });
  slow.SetEnabled(true);
  // The inner 300 ms count towards these 2299 and are not added to them. The timer is switched on
  // again at 1300, so its next call is due at 2300 and not at 2000.
  scheduler.Advance(2299);
  EXPECT_EQ(calls, std::vector<std::string>{"slow@1000"});
  scheduler.Advance(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"slow@1000", "slow@2300"}));
}

TEST_F(VirtualTimeTest, TimeCannotGoBack) {
  EXPECT_THROW(scheduler.Advance(-1), std::invalid_argument);
}

}  // namespace
}  // namespace skorvane::testing

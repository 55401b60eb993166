// simtrace takes positions and velocities only where the rules can hold them:
// finite, positions within 10000 pixels and velocities within 1e6 either way;
// and a number is the whole token.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "simtrace.h"

namespace {

struct Line {
  const char* script;
  int status;
};

class SimtraceBounds : public ::testing::TestWithParam<Line> {};

TEST_P(SimtraceBounds, AcceptsValuesInRangeAndRejectsTheRestWithALineNumber) {
  std::istringstream in(GetParam().script);
  std::ostringstream out, err;
  EXPECT_EQ(simtrace::Run(in, out, err), GetParam().status) << GetParam().script;
  if (GetParam().status == simtrace::ExitBadLine) {
    EXPECT_TRUE(err.str().starts_with("simtrace: line 1: ")) << err.str();
    EXPECT_TRUE(out.str().empty());
  } else {
    EXPECT_EQ(err.str(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SimtraceBounds,
    ::testing::Values(Line{"puck 10000 -10000 1e6 -1e6\n", simtrace::ExitOk},
                      Line{"mallet 1 -10000 10000 10000 -10000\n", simtrace::ExitOk},
                      Line{"target 10000 -10000\n", simtrace::ExitOk},
                      Line{"puck 10000.5 0 0 0\n", simtrace::ExitBadLine},
                      Line{"puck 1e30 100 -1e30 -5\n", simtrace::ExitBadLine},
                      Line{"puck 0 0 1000001 0\n", simtrace::ExitBadLine},
                      Line{"puck nan 0 0 0\n", simtrace::ExitBadLine},
                      Line{"puck 0 0 0 -inf\n", simtrace::ExitBadLine},
                      Line{"mallet 0 1 2 3 1e38\n", simtrace::ExitBadLine},
                      Line{"target -20000 300\n", simtrace::ExitBadLine}));

TEST(SimtraceNumbers, ANulByteInsideATokenIsNotTheEndOfTheNumber) {
  const std::string script("tick 1\0x\n", 9);
  std::istringstream in(script);
  std::ostringstream out, err;
  EXPECT_EQ(simtrace::Run(in, out, err), simtrace::ExitBadLine);
  EXPECT_TRUE(out.str().empty());
}

// Found by fuzzing: a far-off puck reached the opponent's rounding to whole
// pixels before the tick could bring it back into the rink.
TEST(SimtraceNumbers, AFarOffPuckIsRefusedBeforeAnyTick) {
  std::istringstream in("puck 1e30 100 -1e30 -5\nlevel 0\ndraws 0.1 0.1 0.1\ntick 2\n");
  std::ostringstream out, err;
  EXPECT_EQ(simtrace::Run(in, out, err), simtrace::ExitBadLine);
  EXPECT_EQ(out.str(), "");
}

}  // namespace

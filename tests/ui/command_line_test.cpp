// The program's own options: --seed is taken in both spellings, its number
// checked whole; everything else is left for Qt in its order.

#include "ui/command_line.h"

#include <gtest/gtest.h>

#include <limits>

namespace skorvane::ui {
namespace {

struct SeedCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::uint64_t> seed;
  std::vector<std::size_t> rest;
  bool refused;
};

void PrintTo(const SeedCase& c, std::ostream* out) { *out << c.name; }

class CommandLineTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(CommandLineTest, TakesTheSeedAndLeavesTheRestForQt) {
  const SeedCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(!line.error.empty(), c.refused) << line.error;
  if (c.refused) return;
  EXPECT_EQ(line.seed, c.seed);
  EXPECT_EQ(line.rest, c.rest);
}

constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        SeedCase{"Nothing", {}, std::nullopt, {}, false},
        SeedCase{"SeedAsTwoWords", {"--seed", "42"}, 42, {}, false},
        SeedCase{"SeedWithEquals", {"--seed=7"}, 7, {}, false},
        SeedCase{"LargestSeed", {"--seed", "18446744073709551615"}, Largest, {}, false},
        SeedCase{"QtOptionsAroundTheSeedKeepTheirPlaces",
                 {"-platform", "xcb", "--seed", "3", "-style", "fusion"},
                 3,
                 {0, 1, 4, 5},
                 false},
        SeedCase{"LastSeedWins", {"--seed=1", "--seed=2"}, 2, {}, false},
        SeedCase{"SeedWithoutANumber", {"--seed"}, std::nullopt, {}, true},
        SeedCase{"SeedNotANumber", {"--seed", "abc"}, std::nullopt, {}, true},
        SeedCase{"NegativeSeed", {"--seed", "-1"}, std::nullopt, {}, true},
        SeedCase{"SeedWithTrailingText", {"--seed=12x"}, std::nullopt, {}, true},
        SeedCase{"SeedWithASpace", {"--seed", " 12"}, std::nullopt, {}, true},
        SeedCase{
            "SeedPastSixtyFourBits", {"--seed", "18446744073709551616"}, std::nullopt, {}, true},
        SeedCase{"EmptySeed", {"--seed="}, std::nullopt, {}, true}),
    [](const ::testing::TestParamInfo<SeedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skorvane::ui

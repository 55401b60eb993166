/*
 * Checks a simulated network by sending numbered packets through it on a clock of whole
 * milliseconds and looking at what arrives, when and how often. SendAndReceive drives one run: it
 * advances the clock, sends, then reads until nothing is left, and turns each packet back into an
 * Arrival. The parameterized test holds that list against the bounds of a Condition, and the seed
 * test compares whole lists between runs. The remaining tests drive a SimNetwork directly, where
 * exact times, counters or out-of-range settings matter.
 */
#include "net/sim_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace skorvane::net {
namespace {

constexpr int Packets = 1000;
// Packet i leaves at i * 10 ms, so the last of the 1000 leaves at 9990 ms. The delivery bounds and
// the overtaking expected of the conditions below depend on both numbers.
constexpr std::int64_t SendEveryMs = 10;

struct Arrival {
  std::uint32_t index;  // which send
  std::int64_t sentMs, arrivedMs;
  bool operator==(const Arrival&) const = default;
};

// Writes the index low byte first, so 300 becomes 44, 1, 0, 0; IndexOf has to undo exactly this
// order.
std::vector<std::uint8_t> Payload(std::uint32_t index) {
  return {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8),
          static_cast<std::uint8_t>(index >> 16), static_cast<std::uint8_t>(index >> 24)};
}

std::uint32_t IndexOf(const std::vector<std::uint8_t>& bytes) {
  // The top byte is widened to unsigned before its shift, since a byte of 128 or more shifted by
  // 24 as an int would reach the sign bit. The vector must hold at least four bytes.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

// Sends Packets packets to B, one every SendEveryMs, and reads B each
// millisecond until the network is empty.
std::vector<Arrival> SendAndReceive(const NetworkConditions& conditions) {
  SimNetwork network(conditions);
  std::vector<Arrival> arrivals;
  for (std::int64_t ms = 0;; ++ms) {
    // The clock moves before the send, so a packet counts as sent at ms, and without delay it is
    // read in this same pass.
    network.AdvanceTo(ms);
    if (ms % SendEveryMs == 0 && ms / SendEveryMs < Packets) {
      network.Send(Endpoint::B, Payload(static_cast<std::uint32_t>(ms / SendEveryMs)));
    }
    // Several packets can fall due in one millisecond, so B is read until it has nothing; a single
    // read would record the others late.
    while (auto bytes = network.Receive(Endpoint::B)) {
      const std::uint32_t index = IndexOf(*bytes);
      arrivals.push_back({index, index * SendEveryMs, ms});
    }
    EXPECT_FALSE(network.Receive(Endpoint::A)) << "a packet for B reached A";
    // An empty network alone does not end the run, as it can also be empty between two sends. From
    // ms 10000 on no send is left, and the first pass with nothing in flight is the last.
    if (ms / SendEveryMs >= Packets && !network.NextArrival()) break;
  }
  return arrivals;
}

struct Condition {
  const char* name;
  NetworkConditions conditions;
  // What the arrivals must show.
  int leastDelivered, mostDelivered;  // counting duplicates
  // Both ends are inclusive and hold for every copy that arrives: 80 ms with 30 ms of jitter gives
  // 50 to 110.
  std::int64_t leastDelay, mostDelay;
  bool someOutOfOrder;
  bool someTwice;
};

NetworkConditions With(std::int64_t delay, std::int64_t jitter, double loss, double dup,
                       double reorder) {
  NetworkConditions c;
  c.delayMs = delay;
  c.jitterMs = jitter;
  c.lossPercent = loss;
  c.duplicatePercent = dup;
  c.reorderPercent = reorder;
  c.seed = 42;
  return c;
}

class SimNetworkConditionTest : public testing::TestWithParam<Condition> {};

TEST_P(SimNetworkConditionTest, DoesWhatItSays) {
  const Condition& c = GetParam();
  const std::vector<Arrival> arrivals = SendAndReceive(c.conditions);
  const int delivered = static_cast<int>(arrivals.size());
  EXPECT_GE(delivered, c.leastDelivered);
  EXPECT_LE(delivered, c.mostDelivered);
  std::map<std::uint32_t, int> copies;
  bool outOfOrder = false;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    const Arrival& a = arrivals[i];
    ++copies[a.index];
    const std::int64_t delay = a.arrivedMs - a.sentMs;
    EXPECT_GE(delay, c.leastDelay) << "packet " << a.index;
    EXPECT_LE(delay, c.mostDelay) << "packet " << a.index;
    // Comparing neighbours is enough, since a list with no step down is in order. In 3, 5, 4 the 4
    // sets the flag; a duplicate right behind its first copy has an equal index and does not.
    if (i > 0 && a.index < arrivals[i - 1].index) outOfOrder = true;
  }
  bool twice = false;
  for (const auto& [index, n] : copies) {
    EXPECT_LE(n, 2) << "packet " << index;
    twice = twice || n == 2;
  }
  // Compared for equality, so a run that should show overtaking or duplicates also fails when it
  // shows none.
  EXPECT_EQ(outOfOrder, c.someOutOfOrder);
  EXPECT_EQ(twice, c.someTwice);
}

// 1000 packets 10 ms apart; the bands around a percentage are wide enough
// for any seed's draws (about five standard deviations) and the seed is fixed.
INSTANTIATE_TEST_SUITE_P(
    Conditions, SimNetworkConditionTest,
    testing::Values(
        Condition{"perfect", With(0, 0, 0, 0, 0), 1000, 1000, 0, 0, false, false},
        Condition{"delay_alone_keeps_order", With(80, 0, 0, 0, 0), 1000, 1000, 80, 80, false,
                  false},
        // Jitter of 30 ms on packets 10 ms apart: later ones overtake.
        Condition{"jitter_spreads_the_delay", With(80, 30, 0, 0, 0), 1000, 1000, 50, 110, true,
                  false},
        Condition{"jitter_never_below_zero", With(5, 30, 0, 0, 0), 1000, 1000, 0, 35, true, false},
        Condition{"loss_drops_about_its_share", With(20, 0, 30, 0, 0), 620, 780, 20, 20, false,
                  false},
        Condition{"loss_of_all", With(20, 0, 100, 0, 0), 0, 0, 0, 0, false, false},
        Condition{"duplicates_arrive_twice", With(20, 0, 0, 20, 0), 1140, 1260, 20, 20, false,
                  true},
        // Held back 50 ms: the next four packets overtake.
        Condition{"reorder_holds_packets_back", With(20, 0, 0, 0, 20), 1000, 1000, 20, 70, true,
                  false},
        Condition{"all_at_once", With(40, 10, 10, 10, 10), 830, 1150, 30, 100, true, true}),
    [](const testing::TestParamInfo<Condition>& info) { return std::string(info.param.name); });

TEST(SimNetworkTest, ShareOfEachConditionIsNearItsPercentage) {
  SimNetwork network(With(0, 0, 25, 15, 35));
  for (int i = 0; i < 4000; ++i) network.Send(Endpoint::A, {1});
  // The counters are filled without the clock moving or anything being read. Loss takes 25% of
  // 4000 = 1000; the other two shares are 15% of 3000 = 450 and 35% of 3000 = 1050.
  const SimNetworkCounts& n = network.Counts();
  EXPECT_EQ(n.sent, 4000U);
  EXPECT_NEAR(static_cast<double>(n.dropped), 1000, 150);
  // Among the 3000 packets not dropped.
  EXPECT_NEAR(static_cast<double>(n.duplicated), 450, 100);
  EXPECT_NEAR(static_cast<double>(n.reordered), 1050, 130);
}

TEST(SimNetworkTest, TheSameSeedGivesTheSameDeliveries) {
  NetworkConditions c = With(40, 25, 15, 10, 10);
  const std::vector<Arrival> first = SendAndReceive(c);
  EXPECT_EQ(SendAndReceive(c), first);
  c.seed = 43;
  EXPECT_NE(SendAndReceive(c), first) << "the seed changed nothing";
}

TEST(SimNetworkTest, NothingArrivesBeforeItsTimeNorTwiceFromOneReceive) {
  SimNetwork network(With(30, 0, 0, 0, 0));
  network.Send(Endpoint::A, {7});
  network.AdvanceTo(29);
  EXPECT_FALSE(network.Receive(Endpoint::A));
  // NextArrival gives a time on the network's clock, not the wait that is left, which would be 1
  // here.
  EXPECT_EQ(network.NextArrival(), 30);
  network.AdvanceTo(10);  // the clock never goes back
  EXPECT_EQ(network.Now(), 29);
  network.AdvanceTo(30);
  EXPECT_EQ(network.Receive(Endpoint::A), (std::vector<std::uint8_t>{7}));
  EXPECT_FALSE(network.Receive(Endpoint::A));
  EXPECT_FALSE(network.NextArrival());
}

TEST(SimNetworkTest, ConditionsOutsideTheirRangesAreHeldThere) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  NetworkConditions bad[4];
  bad[0].delayMs = -1;
  bad[1].lossPercent = 101;
  bad[2].duplicatePercent = nan;
  bad[3].reorderPercent = -5;
  for (const NetworkConditions& c : bad) EXPECT_FALSE(ConditionsValid(c));
  EXPECT_TRUE(ConditionsValid(With(100, 50, 100, 0, 50)));
  // Held: a negative delay as none, a loss above all as all, NaN as none.
  NetworkConditions held = With(-50, 0, 250, nan, 0);
  // The constructor takes settings outside the ranges that ConditionsValid accepts. The loss of
  // 250 acts as 100, so the single packet is dropped and nothing is left to arrive.
  SimNetwork network(held);
  network.Send(Endpoint::B, {1});
  EXPECT_EQ(network.Counts().dropped, 1U);
  EXPECT_EQ(network.Counts().duplicated, 0U);
  EXPECT_FALSE(network.NextArrival());
}

}  // namespace
}  // namespace skorvane::net

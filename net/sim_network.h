#pragma once
// A network of two endpoints in virtual time, for the tests and the headless
// tool: a packet sent at a moment arrives after the delay, give or take the
// jitter, unless a draw drops it; a draw may also send it twice or hold it
// back so that later packets overtake it. The draws come from the network's
// own generator (a SplitMix64 seeded once), not from the game's random
// source, so the same seed and the same sends give the same deliveries on
// every machine.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace skorvane::net {

struct NetworkConditions {
  std::int64_t delayMs = 0;     // one way, at least 0
  std::int64_t jitterMs = 0;    // each packet's delay is delay +- jitter (never below 0)
  double lossPercent = 0;       // 0 to 100: packets dropped
  double duplicatePercent = 0;  // 0 to 100: packets that arrive twice
  double reorderPercent = 0;    // 0 to 100: packets held back reorderHoldMs more
  std::int64_t reorderHoldMs = 50;
  std::uint64_t seed = 1;
};

// Whether the conditions can be simulated: delays and hold not negative and
// below an hour, percentages in 0..100 (and finite).
bool ConditionsValid(const NetworkConditions& conditions);

enum class Endpoint : std::uint8_t { A = 0, B = 1 };

struct SimPacket {
  Endpoint to = Endpoint::A;
  std::int64_t arrivesMs = 0;
  std::vector<std::uint8_t> bytes;
};

struct SimNetworkCounts {
  std::size_t sent = 0, dropped = 0, duplicated = 0, reordered = 0, delivered = 0;
};

class SimNetwork {
 public:
  // Invalid conditions (ConditionsValid) are held at their ranges.
  explicit SimNetwork(const NetworkConditions& conditions);

  std::int64_t Now() const { return nowMs_; }
  // Moves the virtual clock on to `ms` (never back).
  void AdvanceTo(std::int64_t ms);

  // Sends `bytes` from the other endpoint to `to`, now.
  void Send(Endpoint to, std::vector<std::uint8_t> bytes);

  // The next packet for `to` that has arrived by now, earliest first (in
  // the order sent among those that arrive at the same moment).
  std::optional<std::vector<std::uint8_t>> Receive(Endpoint to);

  // When the next packet for anyone arrives, if one is on its way.
  std::optional<std::int64_t> NextArrival() const;

  const SimNetworkCounts& Counts() const { return counts_; }

 private:
  struct InFlight {
    SimPacket packet;
    std::uint64_t order = 0;
  };
  std::uint64_t Next();
  double Unit();  // uniform in [0, 1)
  bool Happens(double percent);
  std::int64_t DrawDelay();
  void Put(Endpoint to, std::int64_t arrives, std::vector<std::uint8_t> bytes);

  NetworkConditions conditions_;
  std::uint64_t state_;
  std::int64_t nowMs_ = 0;
  std::uint64_t order_ = 0;
  std::vector<InFlight> inFlight_;
  SimNetworkCounts counts_;
};

}  // namespace skorvane::net

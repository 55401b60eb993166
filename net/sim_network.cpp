/*
 * Settles each packet's fate when it is sent, by draws from one seeded generator, and keeps the
 * survivors in an unsorted list with their arrival time and a send number. The clock moves only
 * through AdvanceTo, and Receive searches the list for the earliest packet that is due by then.
 */
#include "net/sim_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace skorvane::net {
namespace {

constexpr std::int64_t MaxDelayMs = 3'600'000;

bool PercentValid(double p) { return std::isfinite(p) && p >= 0 && p <= 100; }
// NaN and the infinities become 0, since clamping alone would let NaN through; 150 becomes 100.
double HeldPercent(double p) { return std::isfinite(p) ? std::clamp(p, 0.0, 100.0) : 0.0; }
bool DelayValid(std::int64_t ms) { return ms >= 0 && ms <= MaxDelayMs; }
std::int64_t HeldDelay(std::int64_t ms) { return std::clamp<std::int64_t>(ms, 0, MaxDelayMs); }

}  // namespace

bool ConditionsValid(const NetworkConditions& c) {
  return DelayValid(c.delayMs) && DelayValid(c.jitterMs) && DelayValid(c.reorderHoldMs) &&
         PercentValid(c.lossPercent) && PercentValid(c.duplicatePercent) &&
         PercentValid(c.reorderPercent);
}

SimNetwork::SimNetwork(const NetworkConditions& conditions)
    : conditions_(conditions), state_(conditions.seed) {
  conditions_.delayMs = HeldDelay(conditions_.delayMs);
  conditions_.jitterMs = HeldDelay(conditions_.jitterMs);
  conditions_.reorderHoldMs = HeldDelay(conditions_.reorderHoldMs);
  conditions_.lossPercent = HeldPercent(conditions_.lossPercent);
  conditions_.duplicatePercent = HeldPercent(conditions_.duplicatePercent);
  conditions_.reorderPercent = HeldPercent(conditions_.reorderPercent);
}

// SplitMix64: its outputs are fixed by its arithmetic on every machine.
std::uint64_t SimNetwork::Next() {
  std::uint64_t z = (state_ += 0x9E37'79B9'7F4A'7C15u);
  z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9u;
  z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBu;
  return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53: a 100 percent
// condition happens every time and a 0 percent one never.
double SimNetwork::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

// A draw is made for every condition of every packet, whether it is on or
// not, so that turning one condition on does not shift the others' draws.
bool SimNetwork::Happens(double percent) { return Unit() * 100 < percent; }

std::int64_t SimNetwork::DrawDelay() {
  // A jitter of 10 gives a span of 21, so the draw is 0 to 20 and the shift -10 to 10; with a
  // delay of 5, shifts below -5 are held at a delay of 0.
  const std::uint64_t span = static_cast<std::uint64_t>(2 * conditions_.jitterMs + 1);
  const std::int64_t jitter = static_cast<std::int64_t>(Next() % span) - conditions_.jitterMs;
  return std::max<std::int64_t>(0, conditions_.delayMs + jitter);
}

void SimNetwork::AdvanceTo(std::int64_t ms) { nowMs_ = std::max(nowMs_, ms); }

void SimNetwork::Put(Endpoint to, std::int64_t arrives, std::vector<std::uint8_t> bytes) {
  inFlight_.push_back(InFlight{SimPacket{to, arrives, std::move(bytes)}, order_++});
}

void SimNetwork::Send(Endpoint to, std::vector<std::uint8_t> bytes) {
  ++counts_.sent;
  // All five draws come before the loss is acted on, so a dropped packet uses up as many as a
  // delivered one and later packets' draws do not shift.
  const bool lost = Happens(conditions_.lossPercent);
  const bool twice = Happens(conditions_.duplicatePercent);
  const bool held = Happens(conditions_.reorderPercent);
  const std::int64_t delay = DrawDelay();
  const std::int64_t secondDelay = DrawDelay();
  if (lost) {
    ++counts_.dropped;
    return;
  }
  std::int64_t arrives = nowMs_ + delay;
  if (held) {
    ++counts_.reordered;
    arrives += conditions_.reorderHoldMs;
  }
  // The duplicate has its own delay and is not held back, so it can arrive before the other copy.
  // It is put in first because the last Put moves the bytes away.
  if (twice) {
    ++counts_.duplicated;
    Put(to, nowMs_ + secondDelay, bytes);
  }
  Put(to, arrives, std::move(bytes));
}

std::optional<std::vector<std::uint8_t>> SimNetwork::Receive(Endpoint to) {
  auto best = inFlight_.end();
  for (auto it = inFlight_.begin(); it != inFlight_.end(); ++it) {
    if (it->packet.to != to || it->packet.arrivesMs > nowMs_) continue;
    if (best == inFlight_.end() || it->packet.arrivesMs < best->packet.arrivesMs ||
        (it->packet.arrivesMs == best->packet.arrivesMs && it->order < best->order)) {
      best = it;
    }
  }
  if (best == inFlight_.end()) return std::nullopt;
  std::vector<std::uint8_t> bytes = std::move(best->packet.bytes);
  inFlight_.erase(best);
  ++counts_.delivered;
  return bytes;
}

// A packet that is due but not yet received counts too, so the result can lie at or before now.
std::optional<std::int64_t> SimNetwork::NextArrival() const {
  std::optional<std::int64_t> next;
  for (const InFlight& f : inFlight_) {
    if (!next || f.packet.arrivesMs < *next) next = f.packet.arrivesMs;
  }
  return next;
}

}  // namespace skorvane::net

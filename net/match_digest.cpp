/*
 * Feeds the snapshot's fields in a fixed order through one running 64-bit FNV-1a hash, so both
 * sides must hash the same fields, in the same order and widths, for their digests to match.
 */
#include "net/match_digest.h"

#include <bit>
#include <string>

#include "replay/state_hash.h"

namespace skorvane::net {

namespace {

class Fnv {
 public:
  void Byte(std::uint8_t b) {
    hash_ ^= b;
    hash_ *= 0x0000'0100'0000'01B3ull;
  }
  void U64(std::uint64_t v) {
    // Lowest byte first by shifting, whatever the machine's byte order: 0x0102 feeds 02, 01, then
    // six zero bytes.
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Hashes the bits, not the value: 0.0 and -0.0 give different digests.
  void F32(float v) { U64(std::bit_cast<std::uint32_t>(v)); }
  void Text(const std::string& s) {
    // The length goes first, so the text's end is marked before the next field.
    U64(s.size());
    for (const char c : s) Byte(static_cast<std::uint8_t>(c));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF2'9CE4'8422'2325ull;
};

}  // namespace

std::uint64_t MatchDigest(const headless::MatchSnapshot& s) {
  Fnv f;
  f.U64(replay::StateHash(s.model, s.intent, s.controller.state));
  const ControllerSnapshot& c = s.controller;
  f.Text(c.timeLeftText);
  f.Byte(c.goalOpen ? 1 : 0);
  f.Byte(c.countdownHeld ? 1 : 0);
  f.Byte(c.countdownPauses ? 1 : 0);
  f.Byte(c.twoPlayer ? 1 : 0);
  f.F32(c.friendTarget.X);
  f.F32(c.friendTarget.Y);
  f.U64(c.randomDrawn);
  f.U64(static_cast<std::uint64_t>(s.now));
  for (const headless::VirtualTimer::Place& t : s.timers) {
    f.Byte(t.enabled ? 1 : 0);
    if (!t.enabled) continue;  // a timer that is off has no due time
    f.U64(static_cast<std::uint64_t>(t.dueAt));
    f.U64(static_cast<std::uint64_t>(t.origin));
  }
  return f.Value();
}

}  // namespace skorvane::net

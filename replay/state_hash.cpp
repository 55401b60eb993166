/*
 * Folds the rink, the opponent's intent and the match state into one 64-bit number. StateHash
 * feeds the values to a Digest in a fixed order, and that order is part of the result: moving,
 * adding or dropping one changes the digests, so logs made before and after no longer compare.
 */
#include "replay/state_hash.h"

#include <bit>

namespace skorvane::replay {

namespace {

// FNV-1a over the values one by one, so that no padding is read.
class Digest {
 public:
  void Add(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      // Low byte first by shifting, so the result does not depend on the machine's byte order.
      hash_ ^= (value >> (8 * i)) & 0xFFu;
      hash_ *= 0x100000001B3ull;
    }
  }
  // Takes the exact bits, so even 0.0 and -0.0 give different digests, though they compare equal.
  void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }
  void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
  void Add(std::int16_t value) {
    // Sign-extended first: -1 goes in as 0xFFFFFFFF.
    Add(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
  }
  void Add(bool value) { Add(static_cast<std::uint32_t>(value ? 1 : 0)); }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t StateHash(const RinkModel& model, const OpponentIntent& intent,
                        const MatchState& match) {
  Digest d;
  for (const float v : {model.puck.X, model.puck.Y, model.puck.VX, model.puck.VY}) d.Add(v);
  for (const Mallet& m : model.mallets) {
    for (const float v : {m.X, m.Y, m.SubX, m.SubY, m.VX, m.VY, m.Speed}) d.Add(v);
  }
  d.Add(model.target.X);
  d.Add(model.target.Y);
  d.Add(intent.TargetX);
  d.Add(intent.TargetY);
  for (const bool b : {intent.Moving, intent.Fast, intent.StrikeReady, intent.ReadyOnArrival})
    d.Add(b);
  for (const std::int16_t v :
       {static_cast<std::int16_t>(match.PlayState), match.Level,
        static_cast<std::int16_t>(match.LastScorer), match.CountdownStep, match.ElapsedSeconds,
        match.MatchSeconds, match.PlayerScore, match.OpponentScore})
    d.Add(v);
  return d.Value();
}

}  // namespace skorvane::replay

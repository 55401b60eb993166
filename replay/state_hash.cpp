#include "replay/state_hash.h"

#include <bit>
#include <string_view>
#include <type_traits>

#include "match/state_fields.h"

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

// Digests every field as it comes, except that the match's play state has
// always been digested before its level.
class DigestFields {
 public:
  void Group(std::string_view word, std::string_view, int) { inMatch_ = word == "match"; }
  template <typename T>
  void operator()(std::string_view name, T value, FieldBounds) {
    if (inMatch_ && name == "Level") {
      level_ = static_cast<std::int16_t>(value);
      return;
    }
    if constexpr (std::is_enum_v<T>) {
      digest.Add(static_cast<std::underlying_type_t<T>>(value));
    } else {
      digest.Add(value);
    }
    if (inMatch_ && name == "PlayState") digest.Add(level_);
  }
  Digest digest;

 private:
  bool inMatch_ = false;
  std::int16_t level_ = 0;
};

}  // namespace

std::uint64_t StateHash(const RinkModel& model, const OpponentIntent& intent,
                        const MatchState& match) {
  DigestFields d;
  VisitState(d, model, intent, match);
  return d.digest.Value();
}

}  // namespace skorvane::replay

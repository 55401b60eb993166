// The state's fields as the visitor lists them: each one reaches the replay
// file (and reads back as written) and the state digest, so a field the
// visitor lost, or a writer, reader or digest that skipped one, shows here.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "match/state_fields.h"
#include "replay/replay_text.h"
#include "replay/state_hash.h"

namespace skorvane::replay {
namespace {

// Counts the fields, or gives field `target` (from 0) another value the
// file may hold.
class ChangeField {
 public:
  explicit ChangeField(std::size_t target = static_cast<std::size_t>(-1)) : target_(target) {}
  void Group(std::string_view word, std::string_view, int index) {
    group_ = std::string(word) + (index >= 0 ? std::to_string(index) : "");
  }
  template <typename T>
  void operator()(std::string_view name, T& value, FieldBounds bounds) {
    if (count_++ != target_) return;
    changed = group_ + "." + std::string(name);
    if constexpr (std::is_same_v<T, float>) {
      value += 1.5f;
    } else if constexpr (std::is_same_v<T, bool>) {
      value = !value;
    } else {
      const long long now = static_cast<long long>(value);
      value = static_cast<T>(now == bounds.hi ? bounds.lo : bounds.hi);
    }
  }
  std::size_t Count() const { return count_; }
  std::string changed;

 private:
  std::size_t target_;
  std::size_t count_ = 0;
  std::string group_;
};

StartState Base() {
  StartState s;
  s.model.puck = {120, 200, -3.5f, 7};
  s.model.mallets[0] = {150, 330, 149, 331, 1, 2, 3};
  s.model.mallets[1] = {120, 45, 121, 44, -1, -2, 4};
  s.model.target = {140, 320};
  s.intent = {.TargetX = 90, .TargetY = 60, .Moving = true};
  s.match.Level = 3;
  s.match.MatchSeconds = 180;
  s.match.PlayerScore = 2;
  s.timeLeft = "3:00";
  return s;
}

TEST(StateFields, EachFieldReachesTheFileAndTheDigestAndReadsBack) {
  StartState probe = Base();
  ChangeField counter;
  VisitState(counter, probe.model, probe.intent, probe.match);
  // The puck, two mallets, the target, the intent and the match.
  ASSERT_EQ(counter.Count(), 4u + 2u * 7u + 2u + 6u + 8u);

  Replay base;
  base.start = Base();
  const std::string baseText = WriteReplayText(base);
  const std::uint64_t baseHash = StateHash(base.start.model, base.start.intent, base.start.match);
  for (std::size_t k = 0; k < counter.Count(); ++k) {
    Replay r = base;
    ChangeField change(k);
    VisitState(change, r.start.model, r.start.intent, r.start.match);
    SCOPED_TRACE(change.changed);
    const std::string text = WriteReplayText(r);
    EXPECT_NE(text, baseText);
    EXPECT_NE(StateHash(r.start.model, r.start.intent, r.start.match), baseHash);
    const ReadResult read = ReadReplayText(text);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(WriteReplayText(read.replay), text);
    EXPECT_EQ(StateHash(read.replay.start.model, read.replay.start.intent, read.replay.start.match),
              StateHash(r.start.model, r.start.intent, r.start.match));
  }
}

}  // namespace
}  // namespace skorvane::replay

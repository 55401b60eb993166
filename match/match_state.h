#pragma once
// The match's own state: the play state, the level, the last scorer, the
// countdown and clock counters and the two scores.

#include <cstdint>
#include <limits>

#include "sim/levels.h"
#include "sim/rink_model.h"

namespace skorvane {

// The values of the play state; Running covers both the countdown and play.
enum class PlayStatus : std::int16_t { Idle = 0, Running = 1, Paused = 2 };

inline constexpr int WinningGoals = 7;
inline constexpr int MagentaFromGoals = 6;
inline constexpr int MatchLengthSeconds = 180;
// The match's 16-bit fields take the match length and any level as they are.
static_assert(MatchLengthSeconds <= std::numeric_limits<std::int16_t>::max());
static_assert(HighestLevel <= std::numeric_limits<std::int16_t>::max());

struct MatchState {
  PlayStatus PlayState = PlayStatus::Idle;
  std::int16_t Level = 0;             // opponent level 0..5
  Goal LastScorer = Goal::ForPlayer;  // goal code of the last goal; chooses the serve
  std::int16_t CountdownStep = 0;     // 0..4; back to 0 only when a countdown completes
  std::int16_t ElapsedSeconds = 0;    // clock ticks since the last match reset
  std::int16_t MatchSeconds = 0;      // 180 from the first match reset on
  std::int16_t PlayerScore = 0;
  std::int16_t OpponentScore = 0;
  bool operator==(const MatchState&) const = default;
};

}  // namespace skorvane

#pragma once
// The texts of the boxes the match opens, as it sends them. The shell's
// catalogue translates them by these very texts. They are for the player's
// eyes: how a match ended is told to the match's watcher (match_watcher.h),
// never read back from a box.

#include <string_view>

namespace skorvane {

inline constexpr std::string_view PlayerScoredMessage = "You Get it!";
inline constexpr std::string_view OpponentScoredMessage = "You lost!";
// Followed by the level's digit and "!".
inline constexpr std::string_view WinMessageStart = "You defeated Level ";
// Followed by the level's digit and ".".
inline constexpr std::string_view DefeatMessageStart = "You were defeated by Level ";
// Followed by a line break and the score, player's first: "3 - 2".
inline constexpr std::string_view TimeUpMessageStart = "Time Up";
// The opponent's level will be changed.
inline constexpr std::string_view LevelChangeMessage = "対戦相手のレベルを変えます。";

}  // namespace skorvane

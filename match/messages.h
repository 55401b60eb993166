#pragma once
// The texts of the boxes the match opens, as it sends them. The shell's
// catalogue translates them by these very texts.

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

// Which result a box's text announces, if any: the match's end by a win, a
// defeat or the time up, as the goal handler and the clock send them.
enum class ResultMessage { None, Win, Defeat, TimeUp };
constexpr ResultMessage ResultMessageOf(std::string_view text) {
  if (text.starts_with(WinMessageStart)) return ResultMessage::Win;
  if (text.starts_with(DefeatMessageStart)) return ResultMessage::Defeat;
  if (text.starts_with(TimeUpMessageStart)) return ResultMessage::TimeUp;
  return ResultMessage::None;
}

}  // namespace skorvane

#pragma once
// A player's name in a match between two players, as the link carries it and
// a replay keeps it: 1 to MaxPlayerNameChars characters, each printable ASCII
// (space to tilde), not all spaces.

#include <cstddef>
#include <string_view>

namespace skorvane::replay {

inline constexpr std::size_t MaxPlayerNameChars = 20;

inline bool IsPlayerName(std::string_view name) {
  if (name.empty() || name.size() > MaxPlayerNameChars) return false;
  bool allSpaces = true;
  for (const char c : name) {
    if (c < 0x20 || c > 0x7E) return false;
    allSpaces = allSpaces && c == ' ';
  }
  return !allSpaces;
}

}  // namespace skorvane::replay

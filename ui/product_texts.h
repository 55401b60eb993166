#pragma once
// The product-line and attribution texts, shown on the splash picture and in
// the About window.

namespace skorvane::texts {

inline constexpr const char* ProductLine = "Tabletop Arcade Series";
inline constexpr const char* Attribution = "by Thimblewood Softworks";

}  // namespace skorvane::texts

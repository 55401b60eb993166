#pragma once
// A text label of the main window that the match shows, hides, writes and
// colours, and the set of labels the match works with.

#include <cstdint>
#include <string_view>

namespace skorvane {

struct Rgb {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb ScoreGreen{0, 255, 0};
inline constexpr Rgb ScoreMagenta{255, 0, 255};

class Label {
 public:
  virtual ~Label() = default;
  virtual void SetText(std::string_view text) = 0;
  virtual void SetVisible(bool visible) = 0;
  // The text colour.
  virtual void SetColour(Rgb colour) = 0;
  // Paints the label now instead of at the next repaint of the window.
  virtual void Repaint() = 0;
};

// The labels of the main window the match reaches.
struct MatchLabels {
  Label& lblMsgIDLE;     // idle prompt over the rink
  Label& lblMsgPause;    // pause notice over the rink
  Label& lblLB;          // resume hint on the side panel
  Label& lblStartCount;  // countdown digit over the rink
  Label& lblTimeRest;    // remaining time, m:ss
  Label& lblMyScore;     // player's goals
  Label& lblEnemyScore;  // opponent's goals
  Label& lblLevel;       // "Level n"
};

}  // namespace skorvane

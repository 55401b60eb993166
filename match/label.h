#pragma once
// A text label of the main window that the match shows, hides, writes and
// colours, and the set of labels the match works with.

#include <cstdint>
#include <string_view>

namespace skorvane {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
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
  Label& idlePrompt;      // idle prompt over the rink
  Label& pauseNotice;     // pause notice over the rink
  Label& resumeHint;      // resume hint on the side panel
  Label& countdownDigit;  // countdown digit over the rink
  Label& timeLeft;        // remaining time, m:ss
  Label& playerScore;     // player's goals
  Label& opponentScore;   // opponent's goals
  Label& levelName;       // "Level n"
};

}  // namespace skorvane

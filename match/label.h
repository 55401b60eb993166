#pragma once
// A text label of the main window that the match shows, hides, writes and
// colours, the eight labels the match works with, each by one name, and the
// set of them the match is given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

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
enum class MatchLabel {
  IdlePrompt,      // idle prompt over the rink
  PauseNotice,     // pause notice over the rink
  ResumeHint,      // resume hint on the side panel
  CountdownDigit,  // countdown digit over the rink
  TimeLeft,        // remaining time, m:ss
  PlayerScore,     // player's goals
  OpponentScore,   // opponent's goals
  LevelName,       // "Level n"; stays the last, MatchLabelCount counts up to it
};

inline constexpr std::size_t MatchLabelCount = static_cast<std::size_t>(MatchLabel::LevelName) + 1;

constexpr std::size_t IndexOf(MatchLabel label) { return static_cast<std::size_t>(label); }

// Every label, in MatchLabel's order.
inline constexpr std::array<MatchLabel, MatchLabelCount> AllMatchLabels = [] {
  std::array<MatchLabel, MatchLabelCount> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<MatchLabel>(i);
  return all;
}();

// The label's one name: the main window's object name for its widget and the
// name matchtrace prints.
constexpr std::string_view NameOf(MatchLabel label) {
  switch (label) {
    case MatchLabel::IdlePrompt:
      return "idle-prompt";
    case MatchLabel::PauseNotice:
      return "pause-notice";
    case MatchLabel::ResumeHint:
      return "resume-hint";
    case MatchLabel::CountdownDigit:
      return "countdown-digit";
    case MatchLabel::TimeLeft:
      return "time-left";
    case MatchLabel::PlayerScore:
      return "player-score";
    case MatchLabel::OpponentScore:
      return "opponent-score";
    case MatchLabel::LevelName:
      return "level";
  }
  return "";
}

// One T for each label, indexed by MatchLabel.
template <typename T>
struct PerMatchLabel {
  std::array<T, MatchLabelCount> each;

  constexpr T& operator[](MatchLabel label) { return each[IndexOf(label)]; }
  constexpr const T& operator[](MatchLabel label) const { return each[IndexOf(label)]; }

  // One make(label) for each label, made in MatchLabel's order where it stays
  // (for a T that cannot be made first and set later).
  template <typename Make>
  static constexpr PerMatchLabel Made(Make&& make) {
    return [&make]<std::size_t... I>(std::index_sequence<I...>) {
      return PerMatchLabel{{make(static_cast<MatchLabel>(I))...}};
    }
    (std::make_index_sequence<MatchLabelCount>{});
  }
};

// The labels the match is given, one for each MatchLabel:
// labels[MatchLabel::TimeLeft].SetText("2:59").
class MatchLabels {
 public:
  // The labels of `all`, which gives a Label for each MatchLabel as all[label]
  // (a PerMatchLabel of Labels, the headless kit's labels, ...); they must
  // outlive every copy of the set.
  template <typename All>
  static MatchLabels Of(All& all) {
    MatchLabels labels;
    for (const MatchLabel label : AllMatchLabels) labels.each_[IndexOf(label)] = &all[label];
    return labels;
  }

  Label& operator[](MatchLabel label) const { return *each_[IndexOf(label)]; }

 private:
  MatchLabels() = default;  // only through Of, so that every label is there
  std::array<Label*, MatchLabelCount> each_{};
};

}  // namespace skorvane

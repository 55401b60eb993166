#pragma once
// The window's labels as one player of a match between two players sees
// them. The rules write the host's goals as the player's score and the
// guest's as the opponent's; the guest's window shows its own goals at the
// bottom, so there the two change places. Where the level is shown stands the
// friend's name, and the pause notice is written anew each time it shows
// (who paused). Once the match has ended (`ended` says so) nothing more is
// written: what the rules do after the end under a box left open is no part
// of the match.

#include <QString>
#include <array>
#include <functional>
#include <string>

#include "match/label.h"

namespace skorvane::ui {

class SideLabels {
 public:
  // `window`: the window's labels; `friendName` shows where the level does;
  // `pauseShowing`, when given, runs as the pause notice is about to show.
  SideLabels(MatchLabels window, bool guest, const QString& friendName,
             std::function<bool()> ended = {}, std::function<void()> pauseShowing = {});

  SideLabels(const SideLabels&) = delete;
  SideLabels& operator=(const SideLabels&) = delete;

  Label& operator[](MatchLabel label) { return labels_[IndexOf(label)]; }

 private:
  class Shown final : public Label {
   public:
    Shown() = default;
    Shown(Label& to, const SideLabels& owner, MatchLabel as) : to_(&to), owner_(&owner), as_(as) {}
    void SetText(std::string_view text) override;
    void SetVisible(bool visible) override;
    void SetColour(Rgb colour) override;
    void Repaint() override;

   private:
    bool Ended() const { return owner_->ended_ && owner_->ended_(); }
    Label* to_ = nullptr;
    const SideLabels* owner_ = nullptr;
    MatchLabel as_ = MatchLabel::IdlePrompt;
  };

  std::string friendName_;
  std::function<bool()> ended_;
  std::function<void()> pauseShowing_;
  std::array<Shown, MatchLabelCount> labels_;
};

// `text` as a label's caption shows it whole: an ampersand is no access key.
std::string Caption(const QString& text);

}  // namespace skorvane::ui

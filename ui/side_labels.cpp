/*
 * Puts a wrapper around each window label that drops writes once the match has ended and replaces
 * the level's text with the friend's name.
 */
#include "ui/side_labels.h"

namespace skorvane::ui {

std::string Caption(const QString& text) {
  QString caption = text;
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption.toStdString();
}

SideLabels::SideLabels(MatchLabels window, bool guest, const QString& friendName,
                       std::function<bool()> ended, std::function<void()> pauseShowing)
    : friendName_(Caption(friendName)),
      ended_(std::move(ended)),
      pauseShowing_(std::move(pauseShowing)) {
  for (const MatchLabel label : AllMatchLabels) {
    MatchLabel shownOn = label;
    // Only the target changes: the guest's wrapper for PlayerScore writes to the window's
    // OpponentScore label, while `as_` stays the label the rules addressed.
    if (guest && label == MatchLabel::PlayerScore) shownOn = MatchLabel::OpponentScore;
    if (guest && label == MatchLabel::OpponentScore) shownOn = MatchLabel::PlayerScore;
    labels_[IndexOf(label)] = Shown(window[shownOn], *this, label);
  }
}

void SideLabels::Shown::SetText(std::string_view text) {
  if (Ended()) return;
  to_->SetText(as_ == MatchLabel::LevelName ? std::string_view(owner_->friendName_) : text);
}

void SideLabels::Shown::SetVisible(bool visible) {
  if (Ended()) return;
  // Runs before the label appears, so text written by the callback is in place when it shows;
  // hiding does not call it.
  if (visible && as_ == MatchLabel::PauseNotice && owner_->pauseShowing_) owner_->pauseShowing_();
  to_->SetVisible(visible);
}

void SideLabels::Shown::SetColour(Rgb colour) {
  if (!Ended()) to_->SetColour(colour);
}

void SideLabels::Shown::Repaint() {
  if (!Ended()) to_->Repaint();
}

}  // namespace skorvane::ui

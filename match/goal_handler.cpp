// What happens when a goal has been scored: the message, the score, the end of
// the match at 7 goals with its result and record, otherwise a face-off and a
// new countdown.

#include <string>

#include "match/match_controller.h"

namespace skorvane {

void MatchController::OnGoal(std::int16_t side) {
  if (ports_.watcher != nullptr) ports_.watcher->GoalHandedOver(side);
  if (side != GoalForPlayer && side != GoalForOpponent) return;
  // From here until the last message or window has closed the puck is out of
  // play: the clock is off, and a countdown running behind the messages keeps
  // its serve back.
  goalOpen_ = true;
  AnnounceGoal(side);
  goalOpen_ = false;
}

void MatchController::AnnounceGoal(std::int16_t side) {
  ports_.clockTimer.SetEnabled(false);
  state_.LastScorer = side;

  if (side == GoalForPlayer) {
    ports_.messages.Show("You Get it!");
    ++state_.PlayerScore;
    WriteScore(ports_.labels.playerScore, state_.PlayerScore);
  } else {
    ports_.messages.Show("You lost!");
    ++state_.OpponentScore;
    WriteScore(ports_.labels.opponentScore, state_.OpponentScore);
  }

  if (state_.PlayerScore >= WinningGoals) {
    EndWithWin();
    return;
  }
  if (state_.OpponentScore >= WinningGoals) {
    ports_.messages.Show("You were defeated by Level " + std::to_string(state_.Level) + ".");
    ResetMatch();
    return;
  }

  ResetFaceOff(model_, ports_.drawing);
  ports_.drawing.RedrawRink(model_);
  ports_.countdownTimer.SetEnabled(true);
  ports_.labels.countdownDigit.SetVisible(true);
}

void MatchController::EndWithWin() {
  const std::int16_t level = state_.Level;
  ports_.messages.Show("You defeated Level " + std::to_string(level) + "!");

  // The clock stopped at the goal, so the label holds the time left then. It
  // is the clock's own text ("m:ss", no spaces); the records' rules trim what
  // they are given anyway.
  const std::string& timeLeft = timeLeftText_;
  RecordBook& records = ports_.records;
  const bool newRecord =
      records.Text(level).starts_with("NO") ||
      records.IsBetter(level, state_.PlayerScore, state_.OpponentScore, timeLeft);
  if (newRecord) {
    records.SetText(level, records.Format(state_.PlayerScore, state_.OpponentScore, timeLeft));
    ports_.shell.OpenNameEntry();
    records.Save();
    ports_.shell.OpenRecords();
  }
  ResetMatch();
}

}  // namespace skorvane

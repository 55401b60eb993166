// The main window's commands and the rules' part of its start-up.

#include <string>

#include "match/match_controller.h"

namespace skorvane {

void MatchController::StartUp() {
  ports_.shell.SetCaption(WindowTitle);
  ports_.labels.levelName.SetText("Level 0");
  state_.Level = 0;
  ResetMatch();
}

void MatchController::StartCommand() {
  ResetMatch();
  StartMatch();
}

void MatchController::ShowRecords() { ports_.shell.OpenRecords(); }

void MatchController::ChooseLevel(std::int16_t index) {
  if (index < 0 || index >= LevelCount) return;  // the menu has six items
  if (index == state_.Level) return;
  ports_.messages.Show("対戦相手のレベルを変えます。");
  state_.Level = index;
  ports_.labels.levelName.SetText("Level " + std::to_string(index));
  ResetMatch();
  ports_.labels.idlePrompt.Repaint();
}

void MatchController::OpenHelp() {
  if (ports_.countdownTimer.IsEnabled()) return;  // no help during a countdown
  if (ports_.simulationTimer.IsEnabled()) PauseSteps();
  ports_.shell.OpenHelp();
}

void MatchController::ShowAbout() {
  if (ports_.simulationTimer.IsEnabled()) PauseSteps();
  ports_.shell.OpenAbout();
}

void MatchController::OnTimeLeftClicked() { PlacePuckOnOpponent(model_); }

}  // namespace skorvane

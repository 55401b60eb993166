#include "match/match_controller.h"

#include <string>
#include <utility>

namespace skorvane {

namespace {

// The serve goes toward the side that conceded the last goal; the quotients
// are worked out in single precision.
constexpr float ServeUpVX = -800.0f / 8.0f;
constexpr float ServeUpVY = -800.0f / 3.0f;
constexpr float ServeDownVX = 800.0f / 8.0f;
constexpr float ServeDownVY = 800.0f / 3.0f;

// m:ss
std::string ClockText(int seconds) {
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  std::string text = std::to_string(minutes);
  text += ':';
  if (rest < 10) text += '0';
  text += std::to_string(rest);
  return text;
}

}  // namespace

MatchController::MatchController(RinkModel& model, OpponentIntent& intent, MatchPorts ports)
    : model_(model),
      intent_(intent),
      ports_(ports),
      hooks_{ports.drawing, ports.sounds, ports.random, *this} {}

void MatchController::WriteScore(Label& label, std::int16_t score) {
  label.SetText(std::to_string(score));
  label.SetColour(score >= MagentaFromGoals ? ScoreMagenta : ScoreGreen);
}

void MatchController::SetTimeLeft(std::string text) {
  ports_.labels.timeLeft.SetText(text);
  timeLeftText_ = std::move(text);
}

void MatchController::ResetMatch() {
  ports_.clockTimer.SetEnabled(false);
  ports_.countdownTimer.SetEnabled(false);
  ports_.simulationTimer.SetEnabled(false);

  PlaceForMatchStart(model_, RinkWidth, RinkHeight);
  ports_.shell.SetRinkInput(false);
  ports_.drawing.ResetRinkImage(model_);

  state_.ElapsedSeconds = 0;
  state_.MatchSeconds = MatchLengthSeconds;
  UpdateClock();

  state_.OpponentScore = 0;
  WriteScore(ports_.labels.opponentScore, 0);
  state_.PlayerScore = 0;
  WriteScore(ports_.labels.playerScore, 0);

  state_.PlayState = PlayState::Idle;
  ports_.labels.idlePrompt.SetVisible(true);
  ports_.labels.pauseNotice.SetVisible(false);
  ports_.labels.resumeHint.SetVisible(false);
}

void MatchController::StartMatch() {
  state_.PlayState = PlayState::Running;
  ports_.labels.idlePrompt.SetVisible(false);
  ports_.labels.pauseNotice.SetVisible(false);
  ports_.labels.countdownDigit.SetVisible(true);
  ports_.simulationTimer.SetEnabled(true);
  ports_.countdownTimer.SetEnabled(true);
  ports_.shell.SetRinkInput(true);
  ports_.drawing.RedrawRink(model_);
}

void MatchController::PauseSteps() {
  ports_.simulationTimer.SetEnabled(false);
  ports_.clockTimer.SetEnabled(false);
  state_.PlayState = PlayState::Paused;
  ports_.labels.idlePrompt.SetVisible(false);
  ports_.labels.pauseNotice.SetVisible(true);
  ports_.labels.resumeHint.SetVisible(true);
}

void MatchController::Resume() {
  ports_.simulationTimer.SetEnabled(true);
  ports_.clockTimer.SetEnabled(true);
  ports_.drawing.RedrawRink(model_);
  ports_.labels.idlePrompt.SetVisible(false);
  ports_.labels.pauseNotice.SetVisible(false);
  ports_.labels.resumeHint.SetVisible(false);
  state_.PlayState = PlayState::Running;
}

void MatchController::OnCountdownTick() {
  if (state_.CountdownStep <= 3) {
    ports_.labels.countdownDigit.SetText(std::to_string(3 - state_.CountdownStep));
    ++state_.CountdownStep;
    return;
  }
  // The clock runs only while the puck is in play: a countdown that comes to
  // its serve while a goal's messages are still open waits on its last digit,
  // and the serve comes with the first countdown tick after they have closed.
  if (goalOpen_) return;
  ServePuck();
}

void MatchController::ServePuck() {
  ports_.labels.countdownDigit.SetVisible(false);
  ports_.labels.countdownDigit.SetText("");
  state_.CountdownStep = 0;
  ports_.simulationTimer.SetEnabled(true);
  if (state_.LastScorer == GoalForOpponent) {
    model_.puck.VX = ServeDownVX;
    model_.puck.VY = ServeDownVY;
  } else {
    model_.puck.VX = ServeUpVX;
    model_.puck.VY = ServeUpVY;
  }
  ports_.clockTimer.SetEnabled(true);
  ports_.shell.SetRinkInput(true);
  ports_.countdownTimer.SetEnabled(false);
}

void MatchController::OnSimulationTick() {
  LevelOpponent opponent(state_.Level, intent_);
  StepSimulation(model_, opponent, hooks_);
  if (!ports_.clockTimer.IsEnabled()) {
    ports_.drawing.DrawPuck(model_.puck.X, model_.puck.Y);
  }
}

void MatchController::OnClockTick() {
  ++state_.ElapsedSeconds;
  UpdateClock();
}

void MatchController::UpdateClock() {
  const int remaining = state_.MatchSeconds - state_.ElapsedSeconds;
  if (remaining >= 0) {
    SetTimeLeft(ClockText(remaining));
    return;
  }
  EndByTimeUp();
}

void MatchController::EndByTimeUp() {
  ports_.simulationTimer.SetEnabled(false);
  ports_.messages.Show("Time Up\r\n" + std::to_string(state_.PlayerScore) + " - " +
                       std::to_string(state_.OpponentScore));
  ports_.simulationTimer.SetEnabled(false);
  ports_.clockTimer.SetEnabled(false);
  ports_.shell.SetRinkInput(false);
  ResetFaceOff(model_, ports_.drawing);
  ResetMatch();
  SetTimeLeft("0:00");
}

void MatchController::OnButtonPressed(std::int16_t /*index*/, std::int16_t button) {
  if (ports_.countdownTimer.IsEnabled()) return;  // no presses during a countdown
  if (state_.PlayState == PlayState::Idle) {
    ports_.labels.idlePrompt.SetVisible(false);
    ports_.labels.pauseNotice.SetVisible(false);
    StartMatch();
    return;
  }
  if (button == LeftButton) {
    if (!ports_.simulationTimer.IsEnabled()) Resume();
  } else if (button == RightButton) {
    if (ports_.simulationTimer.IsEnabled()) PauseSteps();
  }
}

void MatchController::OnButtonReleased(std::int16_t /*index*/, std::int16_t /*button*/) {}

}  // namespace skorvane

// The match controller: the play states and the three timers' handlers, the
// match reset and start, the countdown and serve, the clock and time-up, the
// buttons, the goals with their results and records, the pointer and the
// window's commands.

#include "match/match_controller.h"

#include "match/friend_input.h"
#include "match/messages.h"
#include "records/records_store.h"
#include "sim/friend_mallet.h"

#include <string>
#include <utility>
#include <variant>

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
      hooks_{ports.drawing, ports.sounds, ports.random, *this},
      networkHooks_{ports.drawing, ports.sounds, networkRandom_, *this} {}

void MatchController::WriteScore(Label& label, int score) {
  label.SetText(std::to_string(score));
  label.SetColour(score >= MagentaFromGoals ? ScoreMagenta : ScoreGreen);
}

void MatchController::SetTimeLeft(std::string text) {
  ports_.labels[MatchLabel::TimeLeft].SetText(text);
  timeLeftText_ = std::move(text);
}

void MatchController::ResetMatch() {
  countdownHeld_ = false;
  ports_.clockTimer.SetEnabled(false);
  ports_.countdownTimer.SetEnabled(false);
  ports_.simulationTimer.SetEnabled(false);

  if (twoPlayer_) {
    PlaceNetworkStart();
  } else {
    PlaceForMatchStart(model_, RinkWidth, RinkHeight);
  }
  ports_.shell.SetRinkInput(false);
  ports_.drawing.ResetRinkImage(model_);

  state_.ElapsedSeconds = 0;
  state_.MatchSeconds = static_cast<std::int16_t>(MatchLengthSeconds);  // fits (match_state.h)
  UpdateClock();

  state_.OpponentScore = 0;
  WriteScore(ports_.labels[MatchLabel::OpponentScore], 0);
  state_.PlayerScore = 0;
  WriteScore(ports_.labels[MatchLabel::PlayerScore], 0);

  state_.PlayState = PlayStatus::Idle;
  ports_.labels[MatchLabel::IdlePrompt].SetVisible(true);
  ports_.labels[MatchLabel::PauseNotice].SetVisible(false);
  ports_.labels[MatchLabel::ResumeHint].SetVisible(false);
}

void MatchController::StartMatch() {
  state_.PlayState = PlayStatus::Running;
  ports_.labels[MatchLabel::IdlePrompt].SetVisible(false);
  ports_.labels[MatchLabel::PauseNotice].SetVisible(false);
  ports_.labels[MatchLabel::CountdownDigit].SetVisible(true);
  ports_.simulationTimer.SetEnabled(true);
  ports_.countdownTimer.SetEnabled(true);
  ports_.shell.SetRinkInput(true);
  ports_.drawing.RedrawRink(model_);
}

void MatchController::PauseMatch() {
  ports_.simulationTimer.SetEnabled(false);
  ports_.clockTimer.SetEnabled(false);
  state_.PlayState = PlayStatus::Paused;
  ports_.labels[MatchLabel::IdlePrompt].SetVisible(false);
  ports_.labels[MatchLabel::PauseNotice].SetVisible(true);
  ports_.labels[MatchLabel::ResumeHint].SetVisible(true);
}

void MatchController::Resume() {
  ports_.simulationTimer.SetEnabled(true);
  if (countdownHeld_) {
    // Turned on afresh: the digit showing stands a whole second again.
    countdownHeld_ = false;
    ports_.countdownTimer.SetEnabled(true);
  } else {
    ports_.clockTimer.SetEnabled(true);
  }
  ports_.drawing.RedrawRink(model_);
  ports_.labels[MatchLabel::IdlePrompt].SetVisible(false);
  ports_.labels[MatchLabel::PauseNotice].SetVisible(false);
  ports_.labels[MatchLabel::ResumeHint].SetVisible(false);
  state_.PlayState = PlayStatus::Running;
}

bool MatchController::CountdownHoldable() const {
  // A countdown behind About has the simulation off already, and goes on to
  // its serve there; a pause does not reach it.
  return countdownPauses_ && ports_.countdownTimer.IsEnabled() &&
         ports_.simulationTimer.IsEnabled();
}

void MatchController::HoldCountdown() {
  ports_.countdownTimer.SetEnabled(false);
  countdownHeld_ = true;
  PauseMatch();
}

void MatchController::Handle(CountdownTick) {
  if (state_.CountdownStep <= 3) {
    ports_.labels[MatchLabel::CountdownDigit].SetText(std::to_string(3 - state_.CountdownStep));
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
  ports_.labels[MatchLabel::CountdownDigit].SetVisible(false);
  ports_.labels[MatchLabel::CountdownDigit].SetText("");
  state_.CountdownStep = 0;
  ports_.simulationTimer.SetEnabled(true);
  if (state_.LastScorer == Goal::ForOpponent) {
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

void MatchController::Handle(SimulationTick) {
  if (twoPlayer_) {
    FriendMallet friendMallet(friendTarget_);
    StepSimulation(model_, friendMallet, networkHooks_);
  } else {
    LevelOpponent opponent(state_.Level, intent_);
    StepSimulation(model_, opponent, hooks_);
  }
  if (!ports_.clockTimer.IsEnabled()) {
    ports_.drawing.DrawPuck(model_.puck.X, model_.puck.Y);
  }
}

void MatchController::Handle(ClockTick) {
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
  if (guessing_) {
    halted_ = true;
    return;
  }
  ports_.simulationTimer.SetEnabled(false);
  TellEnd(MatchEnd::TimeUp);
  ports_.messages.Show(std::string(TimeUpMessageStart) + "\r\n" +
                       std::to_string(state_.PlayerScore) + " - " +
                       std::to_string(state_.OpponentScore));
  ports_.simulationTimer.SetEnabled(false);
  ports_.clockTimer.SetEnabled(false);
  ports_.shell.SetRinkInput(false);
  ResetFaceOff(model_, ports_.drawing);
  ResetMatch();
  SetTimeLeft("0:00");
}

void MatchController::Handle(ButtonPress press) {
  if (ports_.countdownTimer.IsEnabled()) return;  // no presses during a countdown
  if (state_.PlayState == PlayStatus::Idle) {
    ports_.labels[MatchLabel::IdlePrompt].SetVisible(false);
    ports_.labels[MatchLabel::PauseNotice].SetVisible(false);
    StartMatch();
    return;
  }
  if (press.button == Button::Left) {
    if (!ports_.simulationTimer.IsEnabled()) Resume();
  } else if (press.button == Button::Right) {
    if (ports_.simulationTimer.IsEnabled()) PauseMatch();
  }
}

void MatchController::Apply(const MatchInput& input) {
  std::visit([this](const auto& in) { Handle(in); }, input);
}

void MatchController::TellEnd(MatchEnd how, std::optional<std::string> record) {
  if (ports_.watcher == nullptr) return;
  ports_.watcher->Ended(MatchEnded{.how = how,
                                   .level = state_.Level,
                                   .playerScore = state_.PlayerScore,
                                   .opponentScore = state_.OpponentScore,
                                   .timeLeft = timeLeftText_,
                                   .record = std::move(record)});
}

std::optional<std::string> MatchController::RecordToSet(int level) const {
  // The clock stopped at the goal, so the label holds the time left then. It
  // is the clock's own text ("m:ss", no spaces); the records' rules trim what
  // they are given anyway.
  const std::string& timeLeft = timeLeftText_;
  const RecordBook& records = ports_.records;
  const bool newRecord =
      WinSetsRecordOutright(records.Text(level)) ||
      records.IsBetter(level, state_.PlayerScore, state_.OpponentScore, timeLeft);
  if (!newRecord) return std::nullopt;
  return records.Format(state_.PlayerScore, state_.OpponentScore, timeLeft);
}

// ---- Goals: the message, the score, the end of the match at 7 goals with its
// result and record, otherwise a face-off and a new countdown.

void MatchController::OnGoal(Goal side) {
  if (guessing_) {
    halted_ = true;
    return;
  }
  if (ports_.watcher != nullptr) ports_.watcher->GoalHandedOver(side);
  if (side != Goal::ForPlayer && side != Goal::ForOpponent) return;
  // From here until the last message or window has closed the puck is out of
  // play: the clock is off, and a countdown running behind the messages keeps
  // its serve back.
  goalOpen_ = true;
  AnnounceGoal(side);
  goalOpen_ = false;
}

void MatchController::AnnounceGoal(Goal side) {
  ports_.clockTimer.SetEnabled(false);
  state_.LastScorer = side;

  if (side == Goal::ForPlayer) {
    ports_.messages.Show(PlayerScoredMessage);
    ++state_.PlayerScore;
    WriteScore(ports_.labels[MatchLabel::PlayerScore], state_.PlayerScore);
  } else {
    ports_.messages.Show(OpponentScoredMessage);
    ++state_.OpponentScore;
    WriteScore(ports_.labels[MatchLabel::OpponentScore], state_.OpponentScore);
  }

  if (state_.PlayerScore >= WinningGoals) {
    EndWithWin();
    return;
  }
  if (state_.OpponentScore >= WinningGoals) {
    TellEnd(MatchEnd::Defeat);
    ports_.messages.Show(std::string(DefeatMessageStart) + std::to_string(state_.Level) + ".");
    ResetMatch();
    return;
  }

  ResetFaceOff(model_, ports_.drawing);
  ports_.drawing.RedrawRink(model_);
  ports_.countdownTimer.SetEnabled(true);
  ports_.labels[MatchLabel::CountdownDigit].SetVisible(true);
}

void MatchController::EndWithWin() {
  const int level = state_.Level;
  if (ports_.watcher != nullptr) {
    TellEnd(MatchEnd::Win, twoPlayer_ ? std::nullopt : RecordToSet(level));
  }
  ports_.messages.Show(std::string(WinMessageStart) + std::to_string(level) + "!");

  // Decided once the box has closed, on the score and time left as they stand
  // then (in the game, as they stood when it opened). A match between two
  // players sets none.
  std::optional<std::string> record = twoPlayer_ ? std::nullopt : RecordToSet(level);
  if (record) {
    RecordBook& records = ports_.records;
    records.SetText(level, std::move(*record));
    ports_.shell.OpenNameEntry();
    records.Save();
    ports_.shell.OpenRecords();
  }
  ResetMatch();
}

// ---- The pointer and the window's commands.

void MatchController::Handle(PauseKey) {
  if (state_.PlayState == PlayStatus::Idle) return;
  if (CountdownHoldable()) {
    HoldCountdown();
    return;
  }
  Handle(ButtonPress{.over = Surface::VisibleRink,
                     .button = ports_.simulationTimer.IsEnabled() ? Button::Right : Button::Left});
}

void MatchController::Handle(PauseRequest) {
  if (state_.PlayState == PlayStatus::Idle) return;
  if (CountdownHoldable()) {
    HoldCountdown();
    return;
  }
  Handle(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
}

void MatchController::Handle(const PointerMove& move) { TrackPointer(model_.target, move); }

void MatchController::Handle(const FriendPointerMove& move) {
  if (twoPlayer_) TrackFriendPointer(friendTarget_, move.move);
}

void MatchController::SetUpAtLevelZero() {
  ports_.shell.SetCaption(WindowTitle);
  ports_.labels[MatchLabel::LevelName].SetText("Level 0");
  state_.Level = 0;
  ResetMatch();
}

void MatchController::Handle(StartCommand) {
  if (state_.PlayState != PlayStatus::Idle) TellEnd(MatchEnd::CutByStart);
  ResetMatch();
  StartMatch();
}

void MatchController::RestoreState(const MatchState& state, std::string timeLeftText) {
  state_ = state;
  countdownHeld_ = false;
  SetTimeLeft(std::move(timeLeftText));
  WriteScore(ports_.labels[MatchLabel::PlayerScore], state_.PlayerScore);
  WriteScore(ports_.labels[MatchLabel::OpponentScore], state_.OpponentScore);
  ports_.labels[MatchLabel::LevelName].SetText("Level " + std::to_string(state_.Level));
  ports_.labels[MatchLabel::IdlePrompt].SetVisible(state_.PlayState == PlayStatus::Idle);
  ports_.labels[MatchLabel::PauseNotice].SetVisible(state_.PlayState == PlayStatus::Paused);
  ports_.labels[MatchLabel::ResumeHint].SetVisible(state_.PlayState == PlayStatus::Paused);
}

// ---- A match between two players and its snapshot.

void MatchController::PlaceNetworkStart() {
  model_ = RinkModel{};
  PlaceForMatchStart(model_, RinkWidth, RinkHeight);
  const Mallet& player = model_.mallets[PlayerMallet];
  const Mallet& friendMallet = model_.mallets[OpponentMallet];
  model_.target = PlayerTarget{player.X, player.Y};
  friendTarget_ = PlayerTarget{friendMallet.X, friendMallet.Y};
  intent_ = OpponentIntent{};
  networkRandom_ = ClockRandom(NetworkRandomSeed);
  state_.LastScorer = Goal::ForOpponent;  // the serve goes down, toward the host
  state_.CountdownStep = 0;
}

void MatchController::BeginTwoPlayer() {
  twoPlayer_ = true;
  state_.Level = 0;
  ports_.labels[MatchLabel::LevelName].SetText("Level 0");
  ResetMatch();
}

void MatchController::EndTwoPlayer() {
  twoPlayer_ = false;
  ResetMatch();
}

ControllerSnapshot MatchController::TakeSnapshot() const {
  return ControllerSnapshot{.state = state_,
                            .timeLeftText = timeLeftText_,
                            .goalOpen = goalOpen_,
                            .countdownHeld = countdownHeld_,
                            .countdownPauses = countdownPauses_,
                            .twoPlayer = twoPlayer_,
                            .friendTarget = friendTarget_,
                            .randomDrawn = networkRandom_.Drawn()};
}

void MatchController::RestoreSnapshot(const ControllerSnapshot& snapshot) {
  goalOpen_ = snapshot.goalOpen;
  countdownPauses_ = snapshot.countdownPauses;
  twoPlayer_ = snapshot.twoPlayer;
  friendTarget_ = snapshot.friendTarget;
  if (networkRandom_.Drawn() != snapshot.randomDrawn) {
    networkRandom_ = ClockRandom(NetworkRandomSeed, snapshot.randomDrawn);
  }
  RestoreState(snapshot.state, snapshot.timeLeftText);
  countdownHeld_ = snapshot.countdownHeld;  // after RestoreState, which clears it
  // The digit shows while a countdown runs or is held; a step shows the digit
  // its tick wrote (3 - (step - 1)), step 0 the empty text the serve left.
  Label& digit = ports_.labels[MatchLabel::CountdownDigit];
  const int step = state_.CountdownStep;
  digit.SetText(step == 0 ? std::string() : std::to_string(4 - step));
  digit.SetVisible(ports_.countdownTimer.IsEnabled() || countdownHeld_);
  ports_.shell.SetRinkInput(state_.PlayState != PlayStatus::Idle);
}

// Between two players the records, help and about windows are each player's
// own, opened by the shell beside the rules: Records does nothing here, Help
// and About only pause, on both sides alike.
void MatchController::Handle(RecordsCommand) {
  if (!twoPlayer_) ports_.shell.OpenRecords();
}

void MatchController::Handle(LevelCommand command) {
  if (twoPlayer_) return;  // two players have no level to choose
  const int index = command.level;
  if (index < 0 || index >= LevelCount) return;  // the menu has six items
  if (index == state_.Level) return;
  // Told whether a match is in progress or not: the question's box ends what
  // stands on the rink, a match or the waiting rink, and resets it.
  TellEnd(MatchEnd::CutByLevel);
  ports_.messages.Show(LevelChangeMessage);
  state_.Level = static_cast<std::int16_t>(index);  // 0..5, checked above
  ports_.labels[MatchLabel::LevelName].SetText("Level " + std::to_string(index));
  ResetMatch();
  ports_.labels[MatchLabel::IdlePrompt].Repaint();
}

void MatchController::Handle(HelpCommand) {
  if (ports_.countdownTimer.IsEnabled()) return;  // no help during a countdown
  if (ports_.simulationTimer.IsEnabled()) PauseMatch();
  if (!twoPlayer_) ports_.shell.OpenHelp();
}

void MatchController::Handle(AboutCommand) {
  if (ports_.simulationTimer.IsEnabled()) PauseMatch();
  if (!twoPlayer_) ports_.shell.OpenAbout();
}

// Between two players the click on the time left does nothing.
void MatchController::Handle(TimeLeftClick) {
  if (!twoPlayer_) PlacePuckOnOpponent(model_);
}

}  // namespace skorvane

/*
 * Runs whole matches in virtual time. PlayMatch presses the rink, then advances the scheduler step
 * by step, and the timer handlers drive the match from inside those advances. A result box reaches
 * OnMessage, which fills current_ and sets ended_; PlayMatch then adds the tick and time totals.
 * observer_ is set only while PlayMatch runs, so start-up and level changes reach no hooks.
 */
#include "headless/headless_game.h"

#include "match/messages.h"
#include "match/player_input.h"

namespace skorvane::headless {

// Members are initialised in declaration order, so scheduler_ must stay ahead of the timers,
// files_ ahead of book_, and the ports ahead of game_.
HeadlessGame::HeadlessGame(std::uint64_t gameSeed, PlayerStyle style, std::uint64_t playerSeed,
                           std::string playerName)
    : simulationTimer_(scheduler_.AddTimer("simulationTimer", SimulationIntervalMs)),
      countdownTimer_(scheduler_.AddTimer("countdownTimer", CountdownIntervalMs)),
      clockTimer_(scheduler_.AddTimer("clockTimer", ClockIntervalMs)),
      random_(gameSeed),
      book_(std::string(ProgramFolder), files_),
      playerName_(std::move(playerName)),
      game_(MatchPorts{.simulationTimer = simulationTimer_,
                       .countdownTimer = countdownTimer_,
                       .clockTimer = clockTimer_,
                       .labels = labels_.Refs(),
                       .shell = shell_,
                       .messages = boxes_,
                       .drawing = drawing_,
                       .sounds = sounds_,
                       .random = random_,
                       .records = book_,
                       .watcher = this}),
      player_(style, playerSeed) {
  simulationTimer_.SetHandler([this] { OnTimMain(); });
  countdownTimer_.SetHandler([this] { game_.Match().OnCountdownTick(); });
  clockTimer_.SetHandler([this] { game_.Match().OnClockTick(); });
  boxes_.onOpen = [this](std::string_view text) { OnMessage(text); };
  // The name entry types the player's name and presses OK.
  shell_.onNameEntry = [this] { book_.AddName(game_.Match().State().Level, playerName_); };
  book_.Load();
  game_.Match().StartUp();
  player_.TakePlace(game_.Match());
}

void HeadlessGame::SetLevel(std::int16_t level) { game_.Match().ChooseLevel(level); }

void HeadlessGame::OnTimMain() {
  player_.Act(game_.Model(), game_.Match());
  // Marking after the player's move and before the tick restarts the count, so draws from earlier
  // ticks don't mix with this one's.
  random_.Mark();
  if (observer_ != nullptr) observer_->BeforeTick(*this);
  game_.Match().OnSimulationTick();
  if (observer_ != nullptr) observer_->AfterTick(*this);
}

void HeadlessGame::GoalHandedOver(Goal side) {
  if (observer_ != nullptr) observer_->GoalHandedOver(*this, side);
}

void HeadlessGame::OnMessage(std::string_view text) {
  if (observer_ != nullptr) observer_->OnMessage(*this, text);
  const MatchState& state = game_.Match().State();
  MatchEnd end;
  switch (ResultMessageOf(text)) {
    case ResultMessage::Win:
      end = MatchEnd::Win;
      break;
    case ResultMessage::Defeat:
      end = MatchEnd::Defeat;
      break;
    case ResultMessage::TimeUp:
      end = MatchEnd::TimeUp;
      break;
    case ResultMessage::None:
    default:
      // Boxes that announce no result, such as the one for a level change, leave the outcome
      // alone.
      return;
  }
  ended_ = true;
  current_.End = end;
  current_.GoalsFor = state.PlayerScore;
  current_.GoalsAgainst = state.OpponentScore;
  // The clock is capped at the match length: with 180 seconds, a reading of 181 is recorded as
  // 180.
  current_.ClockSeconds =
      state.ElapsedSeconds > MatchLengthSeconds ? MatchLengthSeconds : state.ElapsedSeconds;
}

MatchOutcome HeadlessGame::PlayMatch(TickObserver* observer) {
  MatchController& match = game_.Match();
  observer_ = observer;
  current_ = MatchOutcome{};
  ended_ = false;
  const std::int64_t startMs = scheduler_.Now();
  const std::int64_t startTicks = simulationTimer_.Calls();
  if (match.State().PlayState == PlayState::Idle)
    match.OnButtonPressed(Surface::VisibleRink, Button::Left);
  // ended_ is set while the result box is still opening, so the loop also waits for Idle; leaving
  // earlier would start the next match in the middle of this one's ending.
  while (!ended_ || match.State().PlayState != PlayState::Idle) {
    if (scheduler_.Now() - startMs >= MatchLimitMs) break;
    scheduler_.Advance(SimulationIntervalMs);
    // Once the match is over and Idle the observer is not called, since a press from it would
    // start another match.
    if (observer_ != nullptr && !(ended_ && match.State().PlayState == PlayState::Idle)) {
      observer_->BetweenSteps(*this);
    }
  }
  if (!ended_) {
    const MatchState& state = match.State();
    current_.End = MatchEnd::Stalled;
    current_.GoalsFor = state.PlayerScore;
    current_.GoalsAgainst = state.OpponentScore;
    current_.ClockSeconds = state.ElapsedSeconds;
    match.ResetMatch();  // so that the next match starts from Idle
  }
  // Calls and Now run on across matches, so the totals are differences from the start values.
  current_.Ticks = simulationTimer_.Calls() - startTicks;
  current_.VirtualMs = scheduler_.Now() - startMs;
  observer_ = nullptr;
  return current_;
}

}  // namespace skorvane::headless

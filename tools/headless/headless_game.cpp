/*
 * Plays matches by advancing virtual time in fixed steps, while the timer handlers set in the
 * constructor do the work. PlayMatch presses the button to start and then drives the scheduler; on
 * each simulation tick the scripted player acts first. The match reports its end through Ended,
 * which fills current_ and sets ended_ for the loop in PlayMatch to find. observer_ is set only
 * while PlayMatch runs.
 */
#include "tools/headless/headless_game.h"

#include "match/match_input.h"
#include "match/player_input.h"

namespace skorvane::headless {

// Members are built in the order the class declares them, so files_ must stay ahead of book_, and
// random_ and book_ ahead of game_.
HeadlessGame::HeadlessGame(std::uint64_t gameSeed, PlayerStyle style, std::uint64_t playerSeed,
                           std::string playerName)
    : random_(gameSeed),
      book_(std::string(ProgramFolder), files_),
      playerName_(std::move(playerName)),
      game_(kit_.Ports({.random = random_, .records = book_, .watcher = this})),
      player_(style, playerSeed) {
  kit_.simulationTimer.SetHandler([this] { OnTimMain(); });
  kit_.countdownTimer.SetHandler([this] { game_.Match().Apply(CountdownTick{}); });
  kit_.clockTimer.SetHandler([this] { game_.Match().Apply(ClockTick{}); });
  kit_.boxes.onOpen = [this](std::string_view text) { OnMessage(text); };
  // The name entry types the player's name and presses OK.
  kit_.shell.onNameEntry = [this] { book_.AddName(game_.Match().State().Level, playerName_); };
  book_.Load();
  game_.Match().SetUpAtLevelZero();
  player_.TakePlace(game_.Match());
}

void HeadlessGame::SetLevel(int level) { game_.Match().Apply(LevelCommand{level}); }

void HeadlessGame::OnTimMain() {
  player_.Act(game_.Model(), game_.Match());
  // Marking after the player has acted makes the kept draws begin with this tick's own.
  random_.Mark();
  if (observer_ != nullptr) observer_->BeforeTick(*this);
  game_.Match().Apply(SimulationTick{});
  if (observer_ != nullptr) observer_->AfterTick(*this);
}

void HeadlessGame::GoalHandedOver(Goal side) {
  if (observer_ != nullptr) observer_->GoalHandedOver(*this, side);
}

void HeadlessGame::OnMessage(std::string_view text) {
  if (observer_ != nullptr) observer_->OnMessage(*this, text);
}

void HeadlessGame::Ended(const MatchEnded& ended) {
  if (observer_ != nullptr) observer_->Ended(*this, ended);
  // A level chosen between matches tells its end too; only a match's own
  // ends count here.
  if (ended.how != MatchEnd::Win && ended.how != MatchEnd::Defeat && ended.how != MatchEnd::TimeUp)
    return;
  const MatchState& state = game_.Match().State();
  ended_ = true;
  current_.stalled = false;
  current_.end = ended.how;
  current_.goalsFor = ended.playerScore;
  current_.goalsAgainst = ended.opponentScore;
  current_.clockSeconds =
      state.ElapsedSeconds > MatchLengthSeconds ? MatchLengthSeconds : state.ElapsedSeconds;
}

MatchOutcome HeadlessGame::PlayMatch(TickObserver* observer) {
  MatchController& match = game_.Match();
  observer_ = observer;
  current_ = MatchOutcome{};
  ended_ = false;
  const std::int64_t startMs = kit_.scheduler.Now();
  const std::int64_t startTicks = kit_.simulationTimer.Calls();
  if (match.State().PlayState == PlayStatus::Idle)
    match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  // PlayState alone can read Idle before a match has ended, and ended_ alone would stop the loop
  // before the match is back in Idle for the next press.
  while (!ended_ || match.State().PlayState != PlayStatus::Idle) {
    if (kit_.scheduler.Now() - startMs >= MatchLimitMs) break;
    kit_.scheduler.Advance(SimulationIntervalMs);
    // Once the match is over and Idle the hook is skipped, since a press from it could start
    // another match.
    if (observer_ != nullptr && !(ended_ && match.State().PlayState == PlayStatus::Idle)) {
      observer_->BetweenSteps(*this);
    }
  }
  if (!ended_) {
    const MatchState& state = match.State();
    current_.stalled = true;
    current_.goalsFor = state.PlayerScore;
    current_.goalsAgainst = state.OpponentScore;
    current_.clockSeconds = state.ElapsedSeconds;
    match.ResetMatch();  // so that the next match starts from Idle
  }
  // The call counter and the virtual clock run on across matches, so the differences give this
  // match's share.
  current_.ticks = kit_.simulationTimer.Calls() - startTicks;
  current_.virtualMs = kit_.scheduler.Now() - startMs;
  observer_ = nullptr;
  return current_;
}

}  // namespace skorvane::headless

#pragma once
// The main window's control logic around the simulation: the play states, the
// three timers' handlers, the match reset and start, the countdown and serve,
// the match clock and time-up, the mouse presses, the goal handler, the
// player's pointer, and the window's commands. It reaches the outside world
// only through the ports it is handed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "match/controller_snapshot.h"
#include "match/match_input.h"
#include "match/match_ports.h"
#include "match/match_state.h"
#include "match/player_input.h"
#include "opponent/opponent.h"
#include "sim/clock_random.h"
#include "sim/rink_model.h"
#include "sim/tick.h"
#include "sim/tick_hooks.h"
#include "skorvane_version.h"

namespace skorvane {

// The seed of the rules' own random source in a match between two players,
// which both sides start afresh at every match reset.
inline constexpr std::uint64_t NetworkRandomSeed = 1;

class MatchController final : public GoalHandler {
 public:
  MatchController(RinkModel& model, OpponentIntent& intent, MatchPorts ports);
  MatchController(const MatchController&) = delete;
  MatchController& operator=(const MatchController&) = delete;

  const MatchState& State() const { return state_; }
  // The clock's text as the time-left label shows it; a record takes it.
  const std::string& TimeLeftText() const { return timeLeftText_; }
  // Puts the match back where a recorded match began: its state and the time
  // left's text, with the labels showing them (the scores, the time, the
  // level and the notices of the play state). Timers are the owner's.
  void RestoreState(const MatchState& state, std::string timeLeftText);

  // Whether P, Pause, Esc and leaving the game hold a countdown under way (on
  // unless turned off). Off, they do nothing during one, as in the rules a
  // replay recorded before them was played by.
  void SetCountdownPauses(bool on) { countdownPauses_ = on; }

  // Match flow.
  void ResetMatch();
  void StartMatch();
  void PauseMatch();
  void UpdateClock();

  // The rules' one entry: every input from outside, in the order it came.
  // A box answered and a name typed are nothing here (match_input.h).
  void Apply(const MatchInput& input);

  // Called by the tick, from inside a simulation tick, as the tick's last
  // action.
  void OnGoal(Goal side) override;

  // The caption, level 0 and the waiting rink: the rules' part of the main
  // window's opening.
  void SetUpAtLevelZero();

  // A match between two players: from here every match reset is the network
  // start (the reset's places with both mallets at rest on their targets, the
  // opponent's memory cleared, 0-0, the full clock, level 0, the serve toward
  // the player's mallet, the rules' own random source fresh), the friend's
  // pointer moves mallet 1, the opponent does not play, the level command does
  // nothing and a win sets no record. Starts at the network start, idle.
  void BeginTwoPlayer();
  // Back to a match against the computer: a match reset at level 0.
  void EndTwoPlayer();
  bool TwoPlayer() const { return twoPlayer_; }
  const PlayerTarget& FriendTarget() const { return friendTarget_; }

  // Everything the controller holds beyond the model, the opponent's memory
  // and the timers, for a rollback. Restoring puts it back exactly and shows
  // it on the labels (the scores, the time, the level, the countdown digit,
  // the notices of the play state) and the rink input; the timers must be
  // put back first, since the countdown digit shows while its timer runs.
  ControllerSnapshot TakeSnapshot() const;
  void RestoreSnapshot(const ControllerSnapshot& snapshot);

  // A tick played on a guess (a rollback's prediction of the friend's
  // input): a goal or the time up found in it does nothing but halt, since
  // their boxes and results belong to the ticks both players have confirmed.
  // Halted() says whether one was found since the guess began; the tick's
  // owner puts the state back from before that tick and plays it again once
  // it is confirmed.
  void SetGuessing(bool on) {
    guessing_ = on;
    halted_ = false;
  }
  bool Guessing() const { return guessing_; }
  bool Halted() const { return halted_; }

 private:
  // The inputs' handlers, one for each kind of input.
  void Handle(SimulationTick);
  void Handle(CountdownTick);
  void Handle(ClockTick);
  // Pointer events over the visible rink or the side panel (or, ignored,
  // the back buffer). Only the button is used by a press; a release means
  // nothing to the game and never reaches it.
  void Handle(const PointerMove& move);
  void Handle(ButtonPress press);
  void Handle(StartCommand);
  void Handle(LevelCommand command);
  void Handle(RecordsCommand);
  void Handle(HelpCommand);
  void Handle(AboutCommand);
  void Handle(TimeLeftClick);
  // The pause key (P, Pause): in a match, the right button while it runs and
  // the left while it is paused, with their steps and effects; nothing while
  // idle, where a press would start a match. During a countdown, where the
  // buttons do nothing, it holds the countdown, and resumes a held one.
  void Handle(PauseKey);
  // Esc, and the player leaving the game for another program: the right
  // button in a match; nothing while idle. During a countdown it holds the
  // countdown.
  void Handle(PauseRequest);
  void Handle(const BoxAnswered&) {}
  void Handle(const NameTyped&) {}
  void Handle(const FriendPointerMove& move);

  void WriteScore(Label& label, int score);
  void SetTimeLeft(std::string text);
  // Resumes a paused match: play, or a held countdown.
  void Resume();
  // Pauses a countdown under way: no digit, no serve, no clock until resumed.
  void HoldCountdown();
  // Whether a pause may hold the countdown now: one runs with the simulation.
  bool CountdownHoldable() const;
  void ServePuck();
  void EndByTimeUp();
  void EndWithWin();
  void AnnounceGoal(Goal side);
  // The record a win at `level` with the score and time left as they stand
  // sets, if it beats the level's: its text before the name.
  std::optional<std::string> RecordToSet(int level) const;
  void TellEnd(MatchEnd how, std::optional<std::string> record = std::nullopt);
  // The network start's places, memory and draws (BeginTwoPlayer).
  void PlaceNetworkStart();

  RinkModel& model_;
  OpponentIntent& intent_;
  MatchPorts ports_;
  TickHooks hooks_;
  MatchState state_;
  std::string timeLeftText_;  // what timeLeft shows, read back for a record
  // True while a goal's messages and windows are open. A countdown that
  // reaches its serve then holds it until they have closed, so the puck is
  // never served, nor the clock started, behind them.
  bool goalOpen_ = false;
  // True while a pause holds a countdown: the countdown timer is off, its
  // digit stands where it was, and the resume turns the countdown back on
  // rather than the clock. Like the timers' switches it is not part of the
  // match's saved state: every recording begins with a match reset or from
  // idle, and both leave it false.
  bool countdownHeld_ = false;
  bool countdownPauses_ = true;
  // A match between two players, its friend's target and its random source.
  bool twoPlayer_ = false;
  PlayerTarget friendTarget_;
  ClockRandom networkRandom_{NetworkRandomSeed};
  TickHooks networkHooks_;
  bool guessing_ = false;
  bool halted_ = false;
};

}  // namespace skorvane

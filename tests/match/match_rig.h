#pragma once
// A whole match on fakes in virtual time: the three timers on one scheduler,
// the headless kit's labels, boxes and shell, fake records, a seeded random source, and the
// game started up as the main window's load leaves it (Idle, log cleared).

#include <cstdint>
#include <string>
#include <vector>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "match/player_input.h"
#include "sim/clock_random.h"
#include "tests/support/fakes.h"
#include "tests/support/virtual_time.h"

namespace skorvane {

// A pointer move over `over` at (x, y) in that surface's pixels, the surfaces
// where the window's layout puts them.
inline void MovePointer(MatchController& match, Surface over, float x, float y) {
  match.Apply(PointerMove{.over = over, .x = x, .y = y});
}

}  // namespace skorvane

namespace skorvane::testing {

inline constexpr float ServeUpVX = -100.0f;
inline constexpr float ServeUpVY = -800.0f / 3.0f;  // -266.666656
inline constexpr float ServeDownVX = 100.0f;
inline constexpr float ServeDownVY = 800.0f / 3.0f;

class MatchRig {
 public:
  // `watcher`, if any, watches the match.
  explicit MatchRig(MatchWatcher* watcher = nullptr);

  const MatchState& State() const { return match.State(); }

  // "Idle", "Countdown", "Play", "Paused", or the combination spelt out.
  std::string Phase() const;
  // The notices a phase shows are shown and the others hidden; empty when so.
  std::string NoticeMismatch(const std::string& phase) const;

  // The log entries that start with one of the prefixes.
  std::vector<std::string> LogOf(const std::vector<std::string>& prefixes) const;

  // From Idle: a press, then the whole countdown up to the serve.
  void StartAndServe();
  // Parks the puck at rest in the player's bottom-left corner, out of every
  // mallet's reach, so the clock can run without goals.
  void ParkPuck();
  // Aims the puck so that the next tick carries it into a goal: the top one
  // for Goal::ForPlayer, the bottom one for Goal::ForOpponent.
  void AimAtGoal(Goal side);

  ShellLog log;
  headless::HeadlessKit kit{&log, true};
  VirtualScheduler& scheduler = kit.scheduler;
  VirtualTimer& simulationTimer = kit.simulationTimer;
  VirtualTimer& countdownTimer = kit.countdownTimer;
  VirtualTimer& clockTimer = kit.clockTimer;
  HeadlessLabels& labels = kit.labels;
  HeadlessShell& shell = kit.shell;
  HeadlessMessageBoxes& boxes = kit.boxes;
  FakeDrawing drawing{log};
  ClockRandom random{20260101};
  FakeRecordBook records{log};
  std::string typedName = "Ann";  // what the player types into the name entry
  Game game;
  MatchController& match;
  RinkModel& model;
};

}  // namespace skorvane::testing

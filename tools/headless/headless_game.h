#pragma once
// The whole game without a window: the real match controller, simulation and
// opponent on quiet ports, its three timers in virtual time, the records in
// memory through the real records store, and a scripted player at the mouse.
// Matches are played one after another as in one run of the program, so the
// serve direction and the opponent's memory carry over.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "match/match_watcher.h"
#include "records/stored_record_book.h"
#include "tools/headless/scripted_player.h"

namespace skorvane::headless {

// A match played headless: how it ended, as the match told it, or stalled.
struct MatchOutcome {
  // The match did not end within the virtual time limit; end means nothing.
  bool stalled = true;
  MatchEnd end = MatchEnd::CutByStart;
  int goalsFor = 0;            // the player's score when it ended
  int goalsAgainst = 0;        // the opponent's
  int clockSeconds = 0;        // clock seconds played, at most 180
  std::int64_t ticks = 0;      // simulation ticks, countdowns included
  std::int64_t virtualMs = 0;  // from the press that started it to its end
};

class HeadlessGame;

// Hooks into every tick of a match, for checks. BeforeTick runs after the
// player has moved the pointer and before the tick; AfterTick when the tick
// (and any goal handling it led to) has returned. GoalHandedOver sees a goal as
// the tick hands it to the goal handler, before the handler does anything.
// Ended hears the match tell how it ended, just before its result box
// opens; OnMessage sees each message box as it opens. BetweenSteps runs after each
// 25 ms of virtual time and may press buttons or click the clock.
class TickObserver {
 public:
  virtual ~TickObserver() = default;
  virtual void BeforeTick(HeadlessGame&) {}
  virtual void AfterTick(HeadlessGame&) {}
  virtual void GoalHandedOver(HeadlessGame&, Goal /*side*/) {}
  virtual void Ended(HeadlessGame&, const MatchEnded& /*ended*/) {}
  virtual void OnMessage(HeadlessGame&, std::string_view) {}
  virtual void BetweenSteps(HeadlessGame&) {}
};

class HeadlessGame final : private MatchWatcher {
 public:
  // A match that has not ended after this much virtual time is stalled.
  static constexpr std::int64_t MatchLimitMs = std::int64_t{20} * 60 * 1000;

  HeadlessGame(std::uint64_t gameSeed, PlayerStyle style, std::uint64_t playerSeed,
               std::string playerName = "Headless");
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // The Level command; its message is dismissed at once.
  void SetLevel(int level);
  // From Idle: a left press, then virtual time until the match is back in Idle.
  MatchOutcome PlayMatch(TickObserver* observer = nullptr);

  MatchController& Match() { return game_.Match(); }
  const MatchController& Match() const { return game_.Match(); }
  RinkModel& Model() { return game_.Model(); }
  const RinkModel& Model() const { return game_.Model(); }
  const OpponentIntent& Intent() { return game_.Intent(); }
  StoredRecordBook& Book() { return book_; }
  MemoryFiles& Files() { return files_; }
  RecordingRandom& Random() { return random_; }
  ScriptedPlayer& Player() { return player_; }
  VirtualScheduler& Scheduler() { return kit_.scheduler; }
  std::int64_t TicksSoFar() const { return kit_.simulationTimer.Calls(); }
  const std::string& PlayerName() const { return playerName_; }

  // The folder the records file is kept in (in memory).
  static constexpr std::string_view ProgramFolder = "/headless";

 private:
  void OnTimMain();
  void OnMessage(std::string_view text);
  void GoalHandedOver(Goal side) override;
  void Ended(const MatchEnded& ended) override;

  HeadlessKit kit_;
  RecordingRandom random_;
  MemoryFiles files_;
  StoredRecordBook book_;
  std::string playerName_;
  Game game_;
  ScriptedPlayer player_;

  TickObserver* observer_ = nullptr;
  MatchOutcome current_;
  bool ended_ = false;
};

}  // namespace skorvane::headless

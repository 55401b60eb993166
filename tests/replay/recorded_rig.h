#pragma once
// A game recorded as the program records it, without a window: the real
// match on quiet ports in virtual time, every input sent through the
// recorder, boxes that stay open for a while so that calls land inside them,
// and a pointer that follows the puck along a guard line. Each finished
// recording is kept, with the digest of every tick the recorder saw.

#include <cstdint>
#include <string>
#include <vector>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "records/stored_record_book.h"
#include "replay/match_recorder.h"
#include "replay/state_hash.h"

namespace skorvane::replay {

// Digests by match: a vector per match.
class MemoryHashLog final : public TickHashLog {
 public:
  void MatchBegins() override { matches.emplace_back(); }
  void Tick(std::uint64_t hash) override { matches.back().push_back(hash); }
  std::vector<std::vector<std::uint64_t>> matches;
};

class RecordedRig {
 public:
  explicit RecordedRig(std::uint64_t seed, std::string name = "Rig",
                       std::size_t maxEvents = MatchRecorder::MaxEvents)
      : random_(seed),
        book_("/rig", files_),
        recorder_(kit_.boxes, kit_.shell,
                  MatchRecorder::Hooks{.records = book_,
                                       .random = random_,
                                       .nowMs = [this] { return kit_.scheduler.Now(); },
                                       .finished = [this](const Replay& r) { kept.push_back(r); },
                                       .hashes = &hashes,
                                       .maxEvents = maxEvents}),
        game_(kit_.Ports({.random = random_,
                          .records = book_,
                          .watcher = &recorder_.Watcher(),
                          .shell = &recorder_.ShellPort(),
                          .messages = &recorder_.Boxes()})),
        name_(std::move(name)) {
    recorder_.Attach(game_);
    kit_.simulationTimer.SetHandler([this] {
      if (follow) Follow();
      recorder_.Apply(SimulationTick{});
    });
    kit_.countdownTimer.SetHandler([this] { recorder_.Apply(CountdownTick{}); });
    kit_.clockTimer.SetHandler([this] { recorder_.Apply(ClockTick{}); });
    kit_.boxes.dwell = {&kit_.scheduler, 400};
    kit_.shell.recordsDwell = {&kit_.scheduler, 300};
    kit_.shell.onNameEntry = [this] {
      kit_.scheduler.Advance(700);
      recorder_.Apply(NameTyped{std::string(name_)});
      book_.AddName(game_.Match().State().Level, name_);
    };
    game_.Match().SetUpAtLevelZero();
  }

  // Plays on until the match is idle again or `limitMs` have passed.
  void RunToIdle(std::int64_t limitMs = std::int64_t{20} * 60 * 1000) {
    kit_.scheduler.AdvanceUntil(
        [this] { return game_.Match().State().PlayState == PlayStatus::Idle; }, limitMs);
  }

  // How long each message box stays open.
  void SetBoxDwell(std::int64_t ms) { kit_.boxes.dwell = {&kit_.scheduler, ms}; }

  MatchRecorder& Recorder() { return recorder_; }
  Game& TheGame() { return game_; }
  headless::VirtualScheduler& Scheduler() { return kit_.scheduler; }
  StoredRecordBook& Book() { return book_; }
  headless::MemoryFiles& Files() { return files_; }

  std::vector<Replay> kept;
  MemoryHashLog hashes;
  // Where the pointer keeps to: the guard line, or nearer the puck.
  double guardY = 355;
  // Whether the pointer follows the puck at all; off, it stays where the
  // test moves it.
  bool follow = true;

 private:
  // The pointer follows the puck's x on the guard line, a move each tick.
  void Follow() {
    const Puck& puck = game_.Model().puck;
    recorder_.Apply(PointerMove{.over = Surface::VisibleRink,
                                .x = puck.X,
                                .y = static_cast<float>(puck.Y > 230 ? puck.Y + 12 : guardY)});
  }

  headless::HeadlessKit kit_;
  ClockRandom random_;
  headless::MemoryFiles files_;
  StoredRecordBook book_;
  MatchRecorder recorder_;
  Game game_;
  std::string name_;
};

}  // namespace skorvane::replay

#pragma once
// Records every match as it is played: when the press or the Start that
// begins a match reaches the rules, the state they carry between matches is
// taken, and from then on each call that reaches them is kept, in order, with
// the milliseconds since the match began, until the match is over (a win, a
// defeat, the time up, or cut short by Start or Level). The finished
// recording is handed on; keeping it is its receiver's business.
//
// The owner sends every input of the rules through the recorder's Apply
// instead of the match's, and hands the match the recorder's boxes, shell and
// watcher: the boxes and the shell pass everything on and note when a box or
// window closes, the watcher hears how the match ended.
//
// A kept call costs the tick a store into a buffer reserved when the match
// began; nothing is allocated while it runs unless a match outgrows it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "match/game.h"
#include "match/match_input.h"
#include "match/match_watcher.h"
#include "match/message_box.h"
#include "match/shell.h"
#include "records/record_book.h"
#include "replay/end_watch.h"
#include "replay/replay.h"
#include "replay/state_hash.h"
#include "sim/clock_random.h"

namespace skorvane::replay {

class MatchRecorder final : private MatchWatcher {
 public:
  // A recording longer than this is not kept (a match paused for days with
  // the pointer moving).
  static constexpr std::size_t MaxEvents = 4'000'000;
  // Room reserved when a match begins: a whole match of three minutes with
  // the pointer moving at every tick.
  static constexpr std::size_t ReservedEvents = 1u << 15;

  struct Hooks {
    RecordBook& records;
    const ClockRandom& random;
    std::function<std::int64_t()> nowMs;  // a steady clock in milliseconds
    std::function<void(const Replay&)> finished;
    TickHashLog* hashes = nullptr;  // a digest after every recorded tick
    std::size_t maxEvents = MaxEvents;
  };

  // `boxes` and `shell` are the window's own; the match gets Boxes() and
  // ShellPort() instead.
  MatchRecorder(MessageBoxes& boxes, Shell& shell, Hooks hooks);
  ~MatchRecorder();
  MatchRecorder(const MatchRecorder&) = delete;
  MatchRecorder& operator=(const MatchRecorder&) = delete;

  MessageBoxes& Boxes();
  Shell& ShellPort();
  // The game whose match is recorded; before any input.
  void Attach(Game& game) { game_ = &game; }

  // The match's watcher, through which it tells how it ended; the owner puts
  // it in the match's ports beside Boxes() and ShellPort().
  MatchWatcher& Watcher() { return *this; }

  // Every input of the rules goes in here: it is kept, when a match is being
  // recorded, and applied to the match. A name typed comes from inside
  // OpenNameEntry, before its OK closes the window: the name is kept with
  // the window's closing. A box answered needs no call: the recorder's boxes
  // and shell see each closing themselves. A friend's pointer move against
  // the computer is applied (it does nothing) but not kept.
  void Apply(const MatchInput& input);

  // Whether a match is being recorded now.
  bool Recording() const { return mode_ == Mode::Recording; }

 private:
  class RecordingBoxes;
  class RecordingShell;
  enum class Mode : std::uint8_t { Idle, Recording, Dropped };

  void Begin();
  void Keep(Event event);
  void Finish();
  void Closed();
  void GoalHandedOver(Goal) override {}
  void Ended(const MatchEnded& ended) override;
  MatchController& Match() { return game_->Match(); }

  std::unique_ptr<RecordingBoxes> boxes_;
  std::unique_ptr<RecordingShell> shell_;
  Hooks hooks_;
  Game* game_ = nullptr;
  Mode mode_ = Mode::Idle;
  int depth_ = 0;
  std::int64_t beganAt_ = 0;
  Replay replay_;
  EndWatch end_;
  std::optional<std::string> typed_;
};

}  // namespace skorvane::replay

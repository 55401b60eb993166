#pragma once
// Records every match as it is played: when the press or the Start that
// begins a match reaches the rules, the state they carry between matches is
// taken, and from then on each call that reaches them is kept, in order, with
// the milliseconds since the match began, until the match is over (a win, a
// defeat, the time up, or cut short by Start or Level). The finished
// recording is handed on; keeping it is its receiver's business.
//
// The owner sends every input of the rules through the recorder instead of
// calling the match itself, and hands the match the recorder's boxes and
// shell, which pass everything on and note when a box or window closes.
//
// A kept call costs the tick a store into a buffer reserved when the match
// began; nothing is allocated while it runs unless a match outgrows it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "match/game.h"
#include "match/message_box.h"
#include "match/shell.h"
#include "records/record_book.h"
#include "replay/end_watch.h"
#include "replay/replay.h"
#include "replay/state_hash.h"
#include "sim/clock_random.h"

namespace skorvane::replay {

class MatchRecorder {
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

  // The rules' inputs, recorded and passed on.
  void OnSimulationTick();
  void OnCountdownTick();
  void OnClockTick();
  void OnButtonPressed(Surface over, Button button);
  void OnPointerMoved(const PointerMove& move);
  void StartCommand();
  void ChooseLevel(std::int16_t index);
  void ShowRecords();
  void OpenHelp();
  void ShowAbout();
  void OnTimeLeftClicked();
  void TogglePauseCommand();
  void PauseCommand();

  // The name entry's OK, from inside OpenNameEntry: the name as typed.
  void NameTyped(std::string_view name);

  // Whether a match is being recorded now.
  bool Recording() const { return mode_ == Mode::Recording; }

 private:
  class RecordingBoxes;
  class RecordingShell;
  enum class Mode : std::uint8_t { Idle, Recording, Dropped };

  // Around every input: notes it (beginning a recording for a press or a
  // Start at the top level) and, once the outermost call returns to an idle
  // match, ends the recording.
  template <typename Call>
  void Input(Event event, Call&& call);
  void Begin();
  void Keep(Event event);
  void Finish();
  void BoxShown(std::string_view text);
  void Closed();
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

#include "replay/replay_player.h"

#include <utility>
#include <variant>
#include <vector>

#include "match/game.h"
#include "match/headless/flag_timer.h"
#include "match/headless/headless_kit.h"
#include "match/match_ports.h"
#include "records/record_book.h"
#include "replay/end_watch.h"
#include "replay/memory_record_book.h"
#include "replay/start_check.h"
#include "replay/timeline_check.h"
#include "sim/clock_random.h"

namespace skorvane::replay {

std::size_t EventLine(const Replay& replay, std::size_t index) {
  // The version, the players' names (a match between two players only), the
  // seed, six records, the puck, two mallets, the target, the intent, the
  // match, the time left, the end, the optional new record and the count
  // come first.
  const std::size_t header = 17 + (replay.claim.record ? 1 : 0) + (replay.network ? 1 : 0);
  return header + 1 + index;
}

namespace {

using headless::FlagTimer;

struct Stopped {};
// A match between two players whose recording ends inside a box: a player
// left, or the link ended it, while the box stood open.
struct EndedInABox {};
struct Broken {
  std::string problem;
};

class Playback final : private MessageBoxes, private Shell, private MatchWatcher {
 public:
  Playback(const Replay& replay, const PlaybackOutside& outside)
      : replay_(replay),
        outside_(outside),
        timeline_(replay.network ? TimelineCheck::Times::Virtual : TimelineCheck::Times::Steady),
        random_(replay.start.random.seed, replay.start.random.drawn),
        book_(replay.start.records),
        game_(kit_.Ports({.random = random_,
                          .records = book_,
                          .watcher = this,
                          .simulationTimer = &simulation_,
                          .countdownTimer = &countdown_,
                          .clockTimer = &clock_,
                          .labels = &outside.labels,
                          .shell = this,
                          .messages = this,
                          .drawing = &outside.drawing,
                          .sounds = &outside.sounds})) {
    // The calls come from the file; the timeline hears when a timer is turned
    // on or off.
    const auto watch = [this](FlagTimer& timer, TimerSlot slot) {
      timer.onSwitch = [this, slot](bool on) { timeline_.Switched(slot, on); };
    };
    watch(simulation_, TimerSlot::Simulation);
    watch(countdown_, TimerSlot::Countdown);
    watch(clock_, TimerSlot::Clock);
  }

  PlaybackResult Run() {
    PlaybackResult result;
    const StartState& s = replay_.start;
    // Between two players the rules run their own mode, which the network
    // start then stands in exactly (the start check holds it to that).
    if (replay_.network) Match().BeginTwoPlayer();
    game_.Model() = s.model;
    game_.Intent() = s.intent;
    Match().RestoreState(s.match, s.timeLeft);
    Match().SetCountdownPauses(replay_.version >= CountdownPausesFrom);
    if (const std::optional<StartFault> fault = CheckStart(replay_)) {
      result.status = PlaybackResult::Status::Broken;
      result.problem = Describe(*fault);
      result.outcome = end_.Now(Match(), s.records, book_);
      return result;
    }
    if (outside_.ready != nullptr) outside_.ready(outside_.readyContext, game_.Model());
    if (outside_.hashes != nullptr) outside_.hashes->MatchBegins();
    try {
      Loop(nullptr);
    } catch (const EndedInABox&) {
      // Played to its last call; the match stands where the box holds it.
    } catch (const Stopped&) {
      result.status = PlaybackResult::Status::Stopped;
    } catch (const Broken& broken) {
      result.status = PlaybackResult::Status::Broken;
      result.problem = broken.problem;
    }
    if (outside_.hashes != nullptr) outside_.hashes->MatchEnds();
    result.outcome = end_.Now(Match(), s.records, book_);
    // A match between two players that told no end was still under way when
    // its recording ended: a player left, or the link ended it.
    if (replay_.network && result.outcome.end == MatchEnd::CutByStart)
      result.outcome.end = MatchEnd::Left;
    result.ticks = ticks_;
    return result;
  }

 private:
  struct Open {
    bool nameEntry = false;
    std::optional<std::string> name;
  };

  MatchController& Match() { return game_.Match(); }

  [[noreturn]] void Fail(const std::string& what) {
    const std::size_t index = next_ == 0 ? 0 : next_ - 1;
    throw Broken{"line " + std::to_string(EventLine(replay_, index)) + ": " + what};
  }

  void Need(bool ok, const char* what) {
    if (!ok) Fail(what);
  }

  // Plays calls until `open` is answered (or, at the top, to the end).
  void Loop(Open* open) {
    while (true) {
      if (next_ == replay_.events.size()) {
        if (open != nullptr) {
          if (replay_.network) throw EndedInABox{};
          throw Broken{"the replay ends with a box or window still open"};
        }
        return;
      }
      const Event& e = replay_.events[next_];
      if (outside_.view != nullptr && !outside_.view->WaitUntil(e.ms)) throw Stopped{};
      ++next_;
      const bool timerCall = Is<SimulationTick>(e) || Is<CountdownTick>(e) || Is<ClockTick>(e);
      if (auto refused = timeline_.Reached(e.ms, timerCall)) Fail(*refused);
      if (ClosesABox(e.input)) {
        Need(open != nullptr, "an answer with no box or window open");
        if (const auto* typed = std::get_if<NameTyped>(&e.input)) {
          Need(open->nameEntry, "a name typed where no name entry is open");
          open->name = typed->name;
        }
        return;
      }
      Need(!ended_, "a call after the match had ended");
      // Between two players the one Start is the first call: another would
      // begin a match of its own inside the recording.
      Need(!(replay_.network && next_ > 1 && Is<StartCommand>(e)),
           "a second Start in a match between two players");
      Dispatch(e);
      if (open == nullptr && Match().State().PlayState == PlayStatus::Idle) ended_ = true;
    }
  }

  // A timer's call, only while the timer is on and its handler is not
  // running, at a time its timer can give.
  void Timed(FlagTimer& timer, TimerSlot slot, const char* offMessage, const MatchInput& call) {
    Need(timer.IsEnabled(), offMessage);
    Need(!timer.running, "a timer's call while its handler still runs");
    if (auto refused = timeline_.Called(slot)) Fail(*refused);
    timer.running = true;
    Match().Apply(call);
    timer.running = false;
    timeline_.Returned(slot);
  }

  void Dispatch(const Event& e) {
    if (Is<SimulationTick>(e)) {
      Timed(simulation_, TimerSlot::Simulation, "a tick while the simulation timer is off",
            e.input);
      ++ticks_;
      if (outside_.hashes != nullptr) {
        outside_.hashes->Tick(StateHash(game_.Model(), game_.Intent(), Match().State()));
      }
    } else if (Is<CountdownTick>(e)) {
      Timed(countdown_, TimerSlot::Countdown, "a countdown call while the countdown is off",
            e.input);
    } else if (Is<ClockTick>(e)) {
      Timed(clock_, TimerSlot::Clock, "a clock call while the clock is off", e.input);
    } else {
      Match().Apply(e.input);
    }
  }

  // Before a box or window opens: never deeper than the game opens them.
  void NeedRoomToOpen() {
    if (depth_ >= MaxOpenWindows) {
      Fail("a box or window opened over " + std::to_string(depth_) +
           " others, deeper than the game opens them");
    }
  }

  // Opens a box or window and plays the calls inside it until its answer.
  Open Wait(bool nameEntry) {
    Open open{.nameEntry = nameEntry, .name = std::nullopt};
    ++depth_;
    // Returns only once the box is answered; a stop or a broken replay leaves by exception.
    Loop(&open);
    --depth_;
    if (outside_.view != nullptr) {
      // The view is handed a string_view into open, so it has to copy the name if it needs it
      // after the call.
      outside_.view->Closed(open.name ? std::optional<std::string_view>(*open.name) : std::nullopt);
    }
    return open;
  }

  // The match's boxes.
  void Show(std::string_view text) override {
    NeedRoomToOpen();
    // The end the match told counts once its box opens: one refused as too
    // deep never opened.
    if (told_) end_.Ended(*std::exchange(told_, std::nullopt));
    if (outside_.view != nullptr) outside_.view->BoxShown(text);
    Wait(false);
  }

  // The match's shell.
  void SetCaption(std::string_view) override {}
  void OpenNameEntry() override {
    NeedRoomToOpen();
    if (outside_.view != nullptr)
      outside_.view->WindowShown(RecordedWindow::NameEntry, book_.All());
    const Open open = Wait(true);
    if (open.name) book_.AddName(Match().State().Level, *open.name);
  }
  void OpenRecords() override {
    NeedRoomToOpen();
    if (outside_.view != nullptr) outside_.view->WindowShown(RecordedWindow::Records, book_.All());
    Wait(false);
  }
  void OpenAbout() override {
    NeedRoomToOpen();
    if (outside_.view != nullptr) outside_.view->WindowShown(RecordedWindow::About, book_.All());
    Wait(false);
  }
  void OpenHelp() override {}
  void SetRinkInput(bool) override {}

  // The match's watcher.
  void GoalHandedOver(Goal) override {}
  void Ended(const MatchEnded& ended) override {
    if (ended.how == MatchEnd::CutByStart) return;  // no box: see end_watch.h
    told_ = ended;
  }

  const Replay& replay_;
  const PlaybackOutside& outside_;
  TimelineCheck timeline_;
  FlagTimer simulation_, countdown_, clock_;
  headless::HeadlessKit kit_;  // every port given: the kit only wires them
  ClockRandom random_;
  MemoryRecordBook book_;
  Game game_;
  EndWatch end_;
  std::optional<MatchEnded> told_;  // an end told, its box about to open
  std::size_t next_ = 0;
  int depth_ = 0;
  bool ended_ = false;
  std::int64_t ticks_ = 0;
};

}  // namespace

PlaybackResult PlayBack(const Replay& replay, PlaybackOutside outside) {
  // Playback keeps references to both arguments, which outlive it here. A new one is built for
  // each call, so a replay can be played repeatedly from its start.
  Playback playback(replay, outside);
  return playback.Run();
}

PlaybackResult PlayHeadless(const Replay& replay, TickHashLog* hashes) {
  headless::HeadlessKit quiet;
  return PlayBack(replay, PlaybackOutside{
                              .labels = quiet.labels.Refs(),
                              .drawing = quiet.drawing,
                              .sounds = quiet.sounds,
                              .hashes = hashes,
                          });
}

}  // namespace skorvane::replay

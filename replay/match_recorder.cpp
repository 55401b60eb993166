/*
 * Turns the live calls of the rules into a list of events that can be played again. The inputs go
 * through Input, which stores the event first and makes the call second, so that whatever happens
 * inside the call lands behind it in the list. The two wrappers add an Answer or a Name when a box
 * or window closes. mode_ decides whether events are stored, and depth_ tells an outermost call
 * from one arriving while another still waits in a box. Attach has to come before the first input,
 * which already reads game_.
 */
#include "replay/match_recorder.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace skorvane::replay {

class MatchRecorder::RecordingBoxes final : public MessageBoxes {
 public:
  RecordingBoxes(MatchRecorder& recorder, MessageBoxes& inner)
      : recorder_(recorder), inner_(inner) {}
  void Show(std::string_view text) override {
    // Noted before the box opens, because inputs arriving while it is up may change the score; the
    // answer is noted only after Show has returned.
    recorder_.BoxShown(text);
    inner_.Show(text);
    recorder_.Closed();
  }

 private:
  MatchRecorder& recorder_;
  MessageBoxes& inner_;
};

class MatchRecorder::RecordingShell final : public Shell {
 public:
  RecordingShell(MatchRecorder& recorder, Shell& inner) : recorder_(recorder), inner_(inner) {}
  void SetCaption(std::string_view caption) override { inner_.SetCaption(caption); }
  void OpenNameEntry() override {
    // Forgets any earlier name, so that an entry closed without NameTyped is kept as an Answer and
    // not as a Name.
    recorder_.typed_.reset();
    inner_.OpenNameEntry();
    recorder_.Closed();
  }
  void OpenRecords() override {
    inner_.OpenRecords();
    recorder_.Closed();
  }
  void OpenAbout() override {
    inner_.OpenAbout();
    recorder_.Closed();
  }
  // Help adds no Answer, and OpenHelp in the playback waits for none; the two must agree, or later
  // answers would close the wrong box.
  void OpenHelp() override { inner_.OpenHelp(); }
  void SetRinkInput(bool on) override { inner_.SetRinkInput(on); }

 private:
  MatchRecorder& recorder_;
  Shell& inner_;
};

MatchRecorder::MatchRecorder(MessageBoxes& boxes, Shell& shell, Hooks hooks)
    : boxes_(std::make_unique<RecordingBoxes>(*this, boxes)),
      shell_(std::make_unique<RecordingShell>(*this, shell)),
      hooks_(std::move(hooks)) {}

// Defined here because the unique_ptr members need the complete wrapper classes to delete them,
// and the header only declares those.
MatchRecorder::~MatchRecorder() = default;

MessageBoxes& MatchRecorder::Boxes() { return *boxes_; }
Shell& MatchRecorder::ShellPort() { return *shell_; }

template <typename Call>
void MatchRecorder::Input(Event event, Call&& call) {
  if (depth_ == 0) {
    const bool begins = event.kind == EventKind::Press || event.kind == EventKind::Start;
    if (event.kind == EventKind::Start) {
      // Start cuts a match short, kept, and begins the next, recorded even
      // when the one it cuts was too long to keep.
      if (mode_ == Mode::Recording) Finish();
      mode_ = Mode::Idle;
    }
    if (mode_ == Mode::Idle && begins) Begin();
  }
  // Begin has already taken the start state, so the press or Start that begins a match is its
  // event 0, and playback makes that call again itself.
  Keep(event);
  ++depth_;
  call();
  --depth_;
  // The digest is taken once the handler is done, boxes it opened included, and before Finish
  // below can close the log.
  if (event.kind == EventKind::Tick && mode_ == Mode::Recording && hooks_.hashes != nullptr) {
    const Game& game = *game_;
    hooks_.hashes->Tick(StateHash(game.Model(), game_->Intent(), game.Match().State()));
  }
  // Only the outermost call may end the recording: a match already idle inside a nested call can
  // still have boxes to close, and their answers belong to it.
  if (depth_ == 0 && mode_ != Mode::Idle && Match().State().PlayState == PlayState::Idle) {
    if (mode_ == Mode::Recording) {
      Finish();
    } else {
      mode_ = Mode::Idle;
    }
  }
}

void MatchRecorder::Begin() {
  const Game& game = *game_;
  StartState& s = replay_.start;
  s.model = game.Model();
  s.intent = game_->Intent();
  s.match = game.Match().State();
  s.timeLeft = game.Match().TimeLeftText();
  for (std::int16_t level = 0; level < LevelCount; ++level)
    s.records[level] = hooks_.records.Text(level);
  s.random = {hooks_.random.Seed(), hooks_.random.Drawn()};
  replay_.events.clear();
  // clear keeps the vector's capacity, so a later match normally finds the room already there.
  replay_.events.reserve(std::min(ReservedEvents, hooks_.maxEvents));
  replay_.names.clear();
  end_.Clear();
  beganAt_ = hooks_.nowMs();
  mode_ = Mode::Recording;
  if (hooks_.hashes != nullptr) hooks_.hashes->MatchBegins();
}

void MatchRecorder::Keep(Event event) {
  if (mode_ != Mode::Recording) return;
  // Exactly maxEvents events are still kept; the next one drops the match. Too many drawn numbers
  // drop it at its first event, as that count is fixed in Begin. Once the mode is Dropped, the
  // check above returns early, so the message appears once a match.
  if (replay_.events.size() >= hooks_.maxEvents || replay_.start.random.drawn > MaxDrawn) {
    std::fprintf(stderr, "skorvane: this match is too long to keep as a replay; it is not kept\n");
    mode_ = Mode::Dropped;
    replay_.events = {};
    return;
  }
  event.ms = hooks_.nowMs() - beganAt_;
  replay_.events.push_back(event);
}

void MatchRecorder::Finish() {
  // When Start cuts a match, this runs before that Start is stored or called, so the claim holds
  // the old match's score, and the Start goes into the next recording only.
  replay_.claim = end_.Now(Match(), replay_.start.records, hooks_.records);
  mode_ = Mode::Idle;
  if (hooks_.hashes != nullptr) hooks_.hashes->MatchEnds();
  if (hooks_.finished) hooks_.finished(replay_);
}

void MatchRecorder::BoxShown(std::string_view text) {
  if (mode_ == Mode::Recording) end_.BoxShown(text, Match());
}

void MatchRecorder::Closed() {
  if (typed_) {
    Event e{.kind = EventKind::Name};
    // The index is taken before the name is added: the first name typed in a match gets 0, the
    // second 1.
    e.value = static_cast<std::int16_t>(replay_.names.size());
    if (mode_ == Mode::Recording) replay_.names.push_back(*typed_);
    typed_.reset();
    Keep(e);
    return;
  }
  Keep(Event{.kind = EventKind::Answer});
}

void MatchRecorder::NameTyped(std::string_view name) { typed_ = std::string(name); }

void MatchRecorder::OnSimulationTick() {
  Input(Event{.kind = EventKind::Tick}, [this] { Match().OnSimulationTick(); });
}
void MatchRecorder::OnCountdownTick() {
  Input(Event{.kind = EventKind::Countdown}, [this] { Match().OnCountdownTick(); });
}
void MatchRecorder::OnClockTick() {
  Input(Event{.kind = EventKind::Clock}, [this] { Match().OnClockTick(); });
}
void MatchRecorder::OnButtonPressed(Surface over, Button button) {
  Input(Event{.kind = EventKind::Press, .over = over, .value = static_cast<std::int16_t>(button)},
        [this, over, button] { Match().OnButtonPressed(over, button); });
}
void MatchRecorder::OnPointerMoved(const PointerMove& move) {
  // The rink's and the panel's positions go into every move, since playback rebuilds the whole
  // PointerMove from the event alone.
  Input(Event{.kind = EventKind::Move,
              .over = move.over,
              .x = move.x,
              .y = move.y,
              .rinkLeft = static_cast<std::int16_t>(move.rink.Left),
              .rinkTop = static_cast<std::int16_t>(move.rink.Top),
              .panelLeft = static_cast<std::int16_t>(move.panel.Left),
              .panelTop = static_cast<std::int16_t>(move.panel.Top)},
        [this, &move] { Match().OnPointerMoved(move); });
}
void MatchRecorder::StartCommand() {
  Input(Event{.kind = EventKind::Start}, [this] { Match().StartCommand(); });
}
void MatchRecorder::ChooseLevel(std::int16_t index) {
  // Level begins no recording. While one runs, an outermost choice that leaves the match idle
  // becomes its last event.
  Input(Event{.kind = EventKind::Level, .value = index},
        [this, index] { Match().ChooseLevel(index); });
}
void MatchRecorder::ShowRecords() {
  Input(Event{.kind = EventKind::Records}, [this] { Match().ShowRecords(); });
}
void MatchRecorder::OpenHelp() {
  Input(Event{.kind = EventKind::Help}, [this] { Match().OpenHelp(); });
}
void MatchRecorder::ShowAbout() {
  Input(Event{.kind = EventKind::About}, [this] { Match().ShowAbout(); });
}
void MatchRecorder::OnTimeLeftClicked() {
  Input(Event{.kind = EventKind::TimeClick}, [this] { Match().OnTimeLeftClicked(); });
}
void MatchRecorder::TogglePauseCommand() {
  Input(Event{.kind = EventKind::TogglePause}, [this] { Match().TogglePauseCommand(); });
}
void MatchRecorder::PauseCommand() {
  Input(Event{.kind = EventKind::Pause}, [this] { Match().PauseCommand(); });
}

}  // namespace skorvane::replay

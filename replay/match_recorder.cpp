#include "replay/match_recorder.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>
#include <variant>

namespace skorvane::replay {

class MatchRecorder::RecordingBoxes final : public MessageBoxes {
 public:
  RecordingBoxes(MatchRecorder& recorder, MessageBoxes& inner)
      : recorder_(recorder), inner_(inner) {}
  void Show(std::string_view text) override {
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

void MatchRecorder::Apply(const MatchInput& input) {
  if (const auto* name = std::get_if<NameTyped>(&input)) {
    typed_ = name->name;
    return;
  }
  if (std::holds_alternative<BoxAnswered>(input)) return;
  if (std::holds_alternative<FriendPointerMove>(input) && !Match().TwoPlayer()) {
    // Nothing against the computer, and not kept: a replay of such a match
    // holds no friend's move (replay_text.h).
    Match().Apply(input);
    return;
  }
  if (depth_ == 0) {
    // A press or a Start at the top level begins a match.
    const bool start = std::holds_alternative<StartCommand>(input);
    const bool begins = start || std::holds_alternative<ButtonPress>(input);
    if (start) {
      // Start cuts a match short, kept, and begins the next, recorded even
      // when the one it cuts was too long to keep. The match so cut is kept
      // as it stands before the Start reaches it, which is what the match
      // tells of it then.
      if (mode_ == Mode::Recording) Finish();
      mode_ = Mode::Idle;
    }
    if (mode_ == Mode::Idle && begins) Begin();
  }
  Event kept{.input = input};
  if (auto* move = std::get_if<PointerMove>(&kept.input)) {
    // The file holds the surfaces' places as 16-bit numbers.
    for (int* v : {&move->rink.left, &move->rink.top, &move->panel.left, &move->panel.top})
      *v = static_cast<std::int16_t>(*v);
  }
  if (auto* command = std::get_if<LevelCommand>(&kept.input)) {
    // So does the level. One beyond that range is kept at the nearest bound,
    // which lies outside 0..5 as well: the command does nothing either way.
    command->level = std::clamp<int>(command->level, std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max());
  }
  Keep(std::move(kept));
  ++depth_;
  Match().Apply(input);
  --depth_;
  if (std::holds_alternative<SimulationTick>(input) && mode_ == Mode::Recording &&
      hooks_.hashes != nullptr) {
    const Game& game = *game_;
    hooks_.hashes->Tick(StateHash(game.Model(), game_->Intent(), game.Match().State()));
  }
  if (depth_ == 0 && mode_ != Mode::Idle && Match().State().PlayState == PlayStatus::Idle) {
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
  for (int level = 0; level < LevelCount; ++level) s.records[level] = hooks_.records.Text(level);
  s.random = {hooks_.random.Seed(), hooks_.random.Drawn()};
  replay_.events.clear();
  replay_.events.reserve(std::min(ReservedEvents, hooks_.maxEvents));
  end_.Clear();
  beganAt_ = hooks_.nowMs();
  mode_ = Mode::Recording;
  if (hooks_.hashes != nullptr) hooks_.hashes->MatchBegins();
}

void MatchRecorder::Keep(Event event) {
  if (mode_ != Mode::Recording) return;
  if (replay_.events.size() >= hooks_.maxEvents || replay_.start.random.drawn > MaxDrawn) {
    std::fprintf(stderr, "skorvane: this match is too long to keep as a replay; it is not kept\n");
    mode_ = Mode::Dropped;
    replay_.events = {};
    return;
  }
  event.ms = hooks_.nowMs() - beganAt_;
  replay_.events.push_back(std::move(event));
}

void MatchRecorder::Finish() {
  // When Start cuts a match, this runs before that Start is stored or called, so the claim holds
  // the old match's score, and the Start goes into the next recording only.
  replay_.claim = end_.Now(Match(), replay_.start.records, hooks_.records);
  mode_ = Mode::Idle;
  if (hooks_.hashes != nullptr) hooks_.hashes->MatchEnds();
  if (hooks_.finished) hooks_.finished(replay_);
}

void MatchRecorder::Ended(const MatchEnded& ended) {
  if (mode_ == Mode::Recording) end_.Ended(ended);
}

void MatchRecorder::Closed() {
  if (typed_) {
    Event e{.input = NameTyped{std::move(*typed_)}};
    typed_.reset();
    Keep(std::move(e));
    return;
  }
  Keep(Event{.input = BoxAnswered{}});
}

}  // namespace skorvane::replay

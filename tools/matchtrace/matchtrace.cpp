#include "tools/matchtrace/matchtrace.h"

#include <cstdio>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "match/match_watcher.h"
#include "records/records_store.h"
#include "records/stored_record_book.h"
#include "tools/matchtrace/observed_state.h"
#include "tools/matchtrace/script.h"
#include "tools/trace/script_words.h"
#include "tools/trace/tick_line.h"

namespace skorvane::matchtrace {
namespace {

// The script has run out: the trace stops at once, whatever is open.
struct EndOfScript {};

// A line that cannot be carried out as it stands (an answer nothing waits for).
struct WrongLine {
  std::uint64_t line;
  std::string reason;
};

constexpr std::string_view RecordsFolderPath = "/matchtrace";

// A box or window the match has opened and waits in.
struct Modal {
  enum class Kind : std::uint8_t { Box, NameEntry, Records, About };
  explicit Modal(Kind k) : kind(k) {}
  Kind kind;
  std::optional<std::int64_t> answerAt;  // the automatic answer, when one is due
  std::string autoName;                  // what the automatic answer types into a name entry
  bool answered = false;
  std::string name;  // what was typed into a name entry
};

// The records as the match sees them, on the real store in memory; each save
// is shown to the trace just before it is made.
class WatchedRecords final : public RecordBook {
 public:
  WatchedRecords(StoredRecordBook& book, std::function<void()> beforeSave)
      : book_(book), beforeSave_(std::move(beforeSave)) {}

  std::string Text(int level) const override { return book_.Text(level); }
  void SetText(int level, std::string text) override { book_.SetText(level, std::move(text)); }
  bool IsBetter(int level, int goalsFor, int goalsAgainst,
                std::string_view timeText) const override {
    return book_.IsBetter(level, goalsFor, goalsAgainst, timeText);
  }
  std::string Format(int goalsFor, int goalsAgainst, std::string_view timeText) const override {
    return book_.Format(goalsFor, goalsAgainst, timeText);
  }
  void Save() override {
    beforeSave_();
    book_.Save();
  }

 private:
  StoredRecordBook& book_;
  std::function<void()> beforeSave_;
};

class Runner final : private MatchWatcher {
 public:
  Runner(std::istream& in, std::ostream& out, std::ostream& err)
      : script_(in),
        out_(out),
        err_(err),
        draws_(events_),
        book_(std::string(RecordsFolderPath), files_),
        records_(book_, [this] { Note("save"); }),
        game_(kit_.Ports(
            {.random = draws_, .records = records_, .watcher = this, .sounds = &events_})) {
    kit_.simulationTimer.SetHandler([this] { OnTick(); });
    kit_.countdownTimer.SetHandler([this] {
      Print("call countdown");
      Match().Apply(CountdownTick{});
      Observe();
    });
    kit_.clockTimer.SetHandler([this] {
      Print("call clock");
      Match().Apply(ClockTick{});
      Observe();
    });
    kit_.boxes.onOpen = [this](std::string_view text) {
      Note("box " + Quoted(text));
      Modal box(Modal::Kind::Box);
      WaitForAnswer(box);
    };
    kit_.shell.onNameEntry = [this] {
      Note("window nameentry");
      Modal entry(Modal::Kind::NameEntry);
      WaitForAnswer(entry);
      // OK: the name joins the level's new record and the records are saved.
      records_.AddName(Match().State().Level, entry.name);
    };
    kit_.shell.onRecords = [this] {
      Note("window records");
      for (int level = 0; level < LevelCount; ++level) {
        Print("list " + Quoted("Lv" + std::to_string(level) + " : " + book_.Text(level)));
      }
      Modal window(Modal::Kind::Records);
      WaitForAnswer(window);
    };
    kit_.shell.onAbout = [this] {
      Note("window about");
      Modal window(Modal::Kind::About);
      WaitForAnswer(window);
    };
    kit_.shell.onHelp = [this] { Note("help"); };
  }

  int Run() {
    try {
      ReadRecordsAndSetUp();
      Loop(nullptr);
    } catch (const EndOfScript&) {
      return ExitOk;
    } catch (const trace::BadLine& bad) {
      return Fail(ExitBadLine, "line " + std::to_string(script_.LineNumber()) + ": " + bad.reason);
    } catch (const WrongLine& wrong) {
      return Fail(ExitBadLine, "line " + std::to_string(wrong.line) + ": " + wrong.reason);
    } catch (const trace::OutOfDraws&) {
      return Fail(ExitOutOfDraws, "out of draws at " + std::to_string(Now()) + " ms");
    }
    return ExitOk;
  }

 private:
  MatchController& Match() { return game_.Match(); }
  std::int64_t Now() const { return kit_.scheduler.Now(); }

  int Fail(int status, const std::string& message) {
    out_.flush();
    err_ << "matchtrace: " << message << '\n';
    return status;
  }

  // The records file holds what the record lines say, then the program starts
  // as it does at a window's load: the records are read, level 0, the match reset.
  void ReadRecordsAndSetUp() {
    Records initial;
    bool any = false;
    while (script_.NextIsRecord()) {
      const ScriptLine line = script_.Take();
      initial[line.value] = *line.text;
      any = true;
    }
    if (any) SaveRecords(initial, RecordsFolderPath, files_);
    book_.Load();
    Match().SetUpAtLevelZero();
    Observe();
  }

  // Carries out the script's lines as virtual time reaches them until `box`
  // is answered, or to the end of the script when there is no box. Timer
  // calls due at a millisecond come before the lines stamped with it, and the
  // box's automatic answer after both.
  void Loop(Modal* box) {
    while (box == nullptr || !box->answered) {
      const ScriptLine* next = script_.Peek();
      if (next == nullptr) throw EndOfScript{};
      const std::uint64_t waitingFor = next->number;
      std::int64_t until = next->stamp;
      if (box != nullptr && box->answerAt && *box->answerAt < until) until = *box->answerAt;
      // Advancing by zero still runs the calls due now that have not run yet
      // (a box opened by one of several calls due at the same millisecond).
      kit_.scheduler.Advance(until > Now() ? until - Now() : 0);
      // The boxes opened meanwhile may have read that line and more.
      next = script_.Peek();
      if (next == nullptr) throw EndOfScript{};
      if (next->number != waitingFor) continue;
      if (next->stamp <= Now()) {
        Carry(script_.Take());
      } else if (box != nullptr && box->answerAt && *box->answerAt <= Now()) {
        Answer(*box, box->autoName);
      }
    }
  }

  void WaitForAnswer(Modal& modal) {
    if (autoAnswerMs_) {
      modal.answerAt = Now() + *autoAnswerMs_;
      modal.autoName = autoAnswerName_;
    }
    open_.push_back(&modal);
    Loop(&modal);
    open_.pop_back();
  }

  void Answer(Modal& modal, const std::string& name) {
    if (modal.kind == Modal::Kind::NameEntry) {
      Note("answer " + Quoted(name));
    } else {
      Note("answer");
    }
    modal.name = name;
    modal.answered = true;
  }

  void Carry(const ScriptLine& line) {
    switch (line.command) {
      case Command::Draws:
        for (const double r : line.draws) draws_.Append(r);
        return;
      case Command::Record:  // read before the start-up; refused after it
      case Command::Wait:
      case Command::At:
        return;
      case Command::AutoAnswer:
        autoAnswerMs_ = line.ms;
        autoAnswerName_ = line.text.value_or("");
        return;
      case Command::AutoAnswerOff:
        autoAnswerMs_.reset();
        return;
      case Command::Answer:
        if (open_.empty()) throw WrongLine{line.number, "no box or window is open to answer"};
        if (line.text && open_.back()->kind != Modal::Kind::NameEntry)
          throw WrongLine{line.number, "a name answers only the name entry"};
        Answer(*open_.back(), line.text.value_or(""));
        return;
      default:
        Input(line);
        return;
    }
  }

  // What the player does at the main window, which takes nothing while a box
  // or window is open.
  void Input(const ScriptLine& line) {
    if (!open_.empty()) {
      Print("blocked " + line.written);
      return;
    }
    if (!line.input) return;
    if (line.heard) Print("in " + *line.heard);
    Match().Apply(*line.input);
    Observe();
  }

  void OnTick() {
    ++ticks_;
    events_.Clear();
    tickPrinted_ = false;
    Match().Apply(SimulationTick{});
    if (!tickPrinted_) PrintTick();
    Observe();
  }

  // The tick hands its goal over: its line comes now, before the handler runs.
  void GoalHandedOver(Goal side) override {
    events_.AddGoal(side);
    PrintTick();
  }

  void PrintTick() {
    Observe();
    const MatchState& state = Match().State();
    const RinkModel& model = game_.Model();
    char match[160];
    std::snprintf(match, sizeof match, " S %d %d %d %d %d %d %d %d %.9g %.9g",
                  static_cast<int>(state.PlayState), kit_.simulationTimer.IsEnabled() ? 1 : 0,
                  kit_.countdownTimer.IsEnabled() ? 1 : 0, kit_.clockTimer.IsEnabled() ? 1 : 0,
                  state.CountdownStep, state.ElapsedSeconds, static_cast<int>(state.LastScorer),
                  state.Level, model.target.X, model.target.Y);
    out_ << Now() << ' ' << trace::TickFields(ticks_, model, game_.Intent(), events_.Text())
         << match << '\n';
    tickPrinted_ = true;
  }

  void Print(const std::string& what) { out_ << Now() << ' ' << what << '\n'; }

  // An event line, after the state lines of what changed before it.
  void Note(const std::string& what) {
    Observe();
    Print(what);
  }

  // An observation point: the state lines of what changed since the last one.
  void Observe() {
    ObservedState now;
    for (const MatchLabel which : AllMatchLabels) {
      const headless::HeadlessLabel& label = kit_.labels[which];
      now.labels[which] = {label.text, label.visible, label.colour};
    }
    now.play = Match().State().PlayState;
    const headless::VirtualTimer* timers[TracedTimerCount] = {
        &kit_.simulationTimer, &kit_.countdownTimer, &kit_.clockTimer};
    for (int i = 0; i < TracedTimerCount; ++i) {
      now.timers[static_cast<std::size_t>(i)] = {timers[i]->IsEnabled(), timers[i]->Origin(),
                                                 timers[i]->Starts()};
    }
    now.rinkInput = kit_.shell.rinkInput;
    for (int level = 0; level < LevelCount; ++level)
      now.records[static_cast<std::size_t>(level)] = book_.Text(level);
    PrintDifferences(out_, Now(), printed_, now);
    printed_ = std::move(now);
  }

  Script script_;
  std::ostream& out_;
  std::ostream& err_;
  headless::HeadlessKit kit_;
  trace::TickEvents events_;
  trace::ScriptedDraws draws_;
  headless::MemoryFiles files_;
  StoredRecordBook book_;
  WatchedRecords records_;
  Game game_;

  std::vector<Modal*> open_;  // innermost last
  std::optional<std::int64_t> autoAnswerMs_;
  std::string autoAnswerName_;
  std::optional<ObservedState> printed_;
  std::uint64_t ticks_ = 0;
  bool tickPrinted_ = false;
};

}  // namespace

int Run(std::istream& in, std::ostream& out, std::ostream& err) {
  return Runner(in, out, err).Run();
}

}  // namespace skorvane::matchtrace

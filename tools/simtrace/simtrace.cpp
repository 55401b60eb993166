#include "simtrace.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "opponent/opponent.h"
#include "sim/rink_model.h"
#include "sim/tick.h"
#include "sim/tick_hooks.h"

namespace simtrace {
namespace {

using namespace skorvane;

// A tick's events in the order they happened.
class EventLog final : public SoundCues, public GoalHandler {
 public:
  void Clear() { text_.clear(); }
  void Add(std::string_view name) {
    if (!text_.empty()) text_ += ',';
    text_ += name;
  }
  const std::string& Text() const { return text_; }

  void Play(SoundCue cue) override {
    switch (cue) {
      case SoundCue::MeetWall:
        Add("wall");
        break;
      case SoundCue::Hit:
        Add("hit");
        break;
      case SoundCue::Smash:
        Add("smash");
        break;
      case SoundCue::GoalDrop:
        Add("goaldrop");
        break;
    }
  }
  void OnGoal(std::int16_t side) override { Add(side == GoalForPlayer ? "goal0" : "goal1"); }

 private:
  std::string text_;
};

struct OutOfDraws {};

// The script's queue of draws; an empty queue stops the run.
class ScriptedDraws final : public RandomSource {
 public:
  explicit ScriptedDraws(EventLog& log) : log_(log) {}
  void Append(double r) { queue_.push_back(r); }
  double Draw() override {
    if (queue_.empty()) throw OutOfDraws{};
    const double r = queue_.front();
    queue_.pop_front();
    log_.Add("draw");
    return r;
  }

 private:
  EventLog& log_;
  std::deque<double> queue_;
};

struct BadLine {
  std::string reason;
};

// Tokens are separated by spaces, tabs and carriage returns.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

double Number(std::string_view token) {
  const std::string text(token);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole token: a NUL byte inside it does not end the number early.
  if (end == text.c_str() || end != text.c_str() + text.size())
    throw BadLine{"not a number: '" + text + "'"};
  return value;
}

// A whole number within [lo, hi]; `what` names it in the error.
double Whole(std::string_view token, double lo, double hi, const char* what) {
  const double value = Number(token);
  if (!std::isfinite(value) || std::floor(value) != value) {
    throw BadLine{std::string(what) + " must be a whole number: '" + std::string(token) + "'"};
  }
  if (value < lo || value > hi) {
    throw BadLine{std::string(what) + " out of range: '" + std::string(token) + "'"};
  }
  return value;
}

bool Flag(std::string_view token, const char* what) { return Whole(token, 0, 1, what) == 1; }

// A model field: the number as the 32-bit float that stores it.
float Field(std::string_view token) { return static_cast<float>(Number(token)); }

void Expect(const std::vector<std::string_view>& tokens, std::size_t values, const char* usage) {
  if (tokens.size() != values + 1)
    throw BadLine{std::string("wrong number of tokens, expected: ") + usage};
}

class Runner {
 public:
  Runner(std::ostream& out, std::ostream& err) : out_(out), err_(err), draws_(log_) {}

  int Run(std::istream& in) {
    std::string line;
    std::uint64_t lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      try {
        Execute(line);
      } catch (const BadLine& bad) {
        out_.flush();
        err_ << "simtrace: line " << lineNumber << ": " << bad.reason << '\n';
        return ExitBadLine;
      } catch (const OutOfDraws&) {
        out_.flush();
        err_ << "simtrace: out of draws at tick " << tickNumber_ << '\n';
        return ExitOutOfDraws;
      }
    }
    return ExitOk;
  }

 private:
  void Execute(std::string_view line) {
    const std::vector<std::string_view> t = Tokens(line);
    if (t.empty() || t[0].front() == '#') return;
    const std::string_view command = t[0];
    Mallets& mallets = model_.mallets;
    if (command == "level") {
      Expect(t, 1, "level L");
      level_ = static_cast<std::int16_t>(Whole(t[1], 0, 5, "level"));
    } else if (command == "puck") {
      Expect(t, 4, "puck X Y VX VY");
      const float x = Field(t[1]);
      const float y = Field(t[2]);
      const float vx = Field(t[3]);
      const float vy = Field(t[4]);
      model_.puck = Puck{x, y, vx, vy};
    } else if (command == "mallet") {
      Expect(t, 5, "mallet K X Y SUBX SUBY");
      const int k = static_cast<int>(Whole(t[1], 0, 1, "mallet index"));
      const float x = Field(t[2]);
      const float y = Field(t[3]);
      const float subX = Field(t[4]);
      const float subY = Field(t[5]);
      mallets[k].X = x;
      mallets[k].Y = y;
      mallets[k].SubX = subX;
      mallets[k].SubY = subY;
    } else if (command == "target") {
      Expect(t, 2, "target X Y");
      const float x = Field(t[1]);
      const float y = Field(t[2]);
      model_.target = PlayerTarget{x, y};
    } else if (command == "intent") {
      Expect(t, 6, "intent TX TY MOVING FAST READY ARRIVAL");
      constexpr double lo = std::numeric_limits<std::int32_t>::min();
      constexpr double hi = std::numeric_limits<std::int32_t>::max();
      OpponentIntent intent;
      intent.TargetX = static_cast<std::int32_t>(Whole(t[1], lo, hi, "TX"));
      intent.TargetY = static_cast<std::int32_t>(Whole(t[2], lo, hi, "TY"));
      intent.Moving = Flag(t[3], "MOVING");
      intent.Fast = Flag(t[4], "FAST");
      intent.StrikeReady = Flag(t[5], "READY");
      intent.ReadyOnArrival = Flag(t[6], "ARRIVAL");
      intent_ = intent;
    } else if (command == "draws") {
      if (t.size() < 2) throw BadLine{"wrong number of tokens, expected: draws R1 R2 ..."};
      std::vector<double> values;
      for (std::size_t i = 1; i < t.size(); ++i) {
        const double r = Number(t[i]);
        if (!(r >= 0 && r < 1)) throw BadLine{"draw outside [0, 1): '" + std::string(t[i]) + "'"};
        values.push_back(r);
      }
      for (double r : values) draws_.Append(r);
    } else if (command == "reset") {
      Expect(t, 0, "reset");
      PlaceForMatchStart(model_, RinkWidth, RinkHeight);
    } else if (command == "faceoff") {
      Expect(t, 0, "faceoff");
      ResetFaceOff(model_, drawing_);
    } else if (command == "timeclick") {
      Expect(t, 0, "timeclick");
      PlacePuckOnOpponent(model_);
    } else if (command == "tick") {
      Expect(t, 1, "tick N");
      const double n = Whole(t[1], 1, std::numeric_limits<double>::max(), "tick count");
      const std::uint64_t count =
          n >= 0x1p64 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(n);
      for (std::uint64_t i = 0; i < count; ++i) RunTick();
    } else {
      throw BadLine{"unknown command '" + std::string(command) + "'"};
    }
  }

  void RunTick() {
    ++tickNumber_;
    log_.Clear();
    TickHooks hooks{drawing_, log_, draws_, log_};
    LevelOpponent opponent(level_, intent_);
    StepSimulation(model_, opponent, hooks);
    PrintState();
  }

  void PrintState() {
    char buffer[768];
    int n = std::snprintf(buffer, sizeof buffer, "T %llu P %.9g %.9g %.9g %.9g",
                          static_cast<unsigned long long>(tickNumber_), model_.puck.X,
                          model_.puck.Y, model_.puck.VX, model_.puck.VY);
    for (int k = 0; k < 2; ++k) {
      const Mallet& m = model_.mallets[k];
      n += std::snprintf(buffer + n, sizeof buffer - n, " M%d %.9g %.9g %.9g %.9g %.9g %.9g %.9g",
                         k, m.X, m.Y, m.SubX, m.SubY, m.VX, m.VY, m.Speed);
    }
    n += std::snprintf(buffer + n, sizeof buffer - n, " I %ld %ld %d %d %d %d E ",
                       static_cast<long>(intent_.TargetX), static_cast<long>(intent_.TargetY),
                       intent_.Moving ? 1 : 0, intent_.Fast ? 1 : 0, intent_.StrikeReady ? 1 : 0,
                       intent_.ReadyOnArrival ? 1 : 0);
    out_.write(buffer, n);
    out_ << (log_.Text().empty() ? std::string_view("-") : std::string_view(log_.Text())) << '\n';
  }

  std::ostream& out_;
  std::ostream& err_;
  RinkModel model_;
  OpponentIntent intent_;
  std::int16_t level_ = 0;
  std::uint64_t tickNumber_ = 0;
  EventLog log_;
  ScriptedDraws draws_;
  NoDrawing drawing_;
};

}  // namespace

int Run(std::istream& in, std::ostream& out, std::ostream& err) { return Runner(out, err).Run(in); }

}  // namespace simtrace

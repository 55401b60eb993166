/*
 * Reads a script one line at a time, where most commands set part of a model and an opponent's
 * intent, and each tick command steps the simulation and prints the state after every step. What a
 * command sets stays in force for the lines after it, so their order matters. Random numbers come
 * from a queue the script fills beforehand. Goals, sounds and draws go to one event log that is
 * cleared before each tick and printed at the end of its line. The first line that cannot be
 * carried out ends the run with an exit status.
 */
#include "tools/simtrace/simtrace.h"

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "opponent/opponent.h"
#include "sim/rink_model.h"
#include "sim/tick.h"
#include "sim/tick_hooks.h"
#include "tools/trace/script_words.h"
#include "tools/trace/tick_line.h"

namespace skorvane::simtrace {
namespace {

using trace::BadLine;
using trace::Expect;
using trace::Number;
using trace::OutOfDraws;
using trace::Tokens;
using trace::Whole;

// Whole lets only 0 and 1 through, so the comparison with 1 is exact.
bool Flag(std::string_view token, const char* what) { return Whole(token, 0, 1, what) == 1; }

// A model field: the number as the 32-bit float that stores it.
float Field(std::string_view token) { return static_cast<float>(Number(token)); }

// The tick's goal, noted in its events.
class GoalEvent final : public GoalHandler {
 public:
  explicit GoalEvent(trace::TickEvents& events) : events_(events) {}
  void OnGoal(Goal side) override { events_.AddGoal(side); }

 private:
  trace::TickEvents& events_;
};

class Runner {
 public:
  // goals_ and draws_ both keep a reference to log_, so log_ has to stay declared before them:
  // members are built in the order of their declaration.
  Runner(std::ostream& out, std::ostream& err) : out_(out), err_(err), goals_(log_), draws_(log_) {}

  int Run(std::istream& in) {
    std::string line;
    std::uint64_t lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      try {
        Execute(line);
      } catch (const BadLine& bad) {
        // The finished tick lines go out before the error message, so the two streams read in
        // order when they share a terminal.
        out_.flush();
        err_ << "simtrace: line " << lineNumber << ": " << bad.reason << '\n';
        return ExitBadLine;
      } catch (const OutOfDraws&) {
        out_.flush();
        // RunTick has already counted the tick that ran dry, so the number is that of the failing
        // tick, whose own line is not printed.
        err_ << "simtrace: out of draws at tick " << tickNumber_ << '\n';
        return ExitOutOfDraws;
      }
    }
    return ExitOk;
  }

 private:
  void Execute(std::string_view line) {
    const std::vector<std::string_view> t = Tokens(line);
    // Tokens gives no empty tokens, so front() has a character to read.
    if (t.empty() || t[0].front() == '#') return;
    const std::string_view command = t[0];
    Mallets& mallets = model_.mallets;
    if (command == "level") {
      Expect(t, 1, "level L");
      level_ = static_cast<int>(Whole(t[1], 0, HighestLevel, "level"));
    } else if (command == "puck") {
      Expect(t, 4, "puck X Y VX VY");
      // All values are read before any is stored, here and in the commands below, so a number that
      // fails to parse leaves the model as it was.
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
      // A double holds both limits exactly, so a value that passes Whole fits the cast to 32 bits.
      constexpr double Lo = std::numeric_limits<std::int32_t>::min();
      constexpr double Hi = std::numeric_limits<std::int32_t>::max();
      OpponentIntent intent;
      intent.TargetX = static_cast<std::int32_t>(Whole(t[1], Lo, Hi, "TX"));
      intent.TargetY = static_cast<std::int32_t>(Whole(t[2], Lo, Hi, "TY"));
      intent.Moving = Flag(t[3], "MOVING");
      intent.Fast = Flag(t[4], "FAST");
      intent.StrikeReady = Flag(t[5], "READY");
      intent.ReadyOnArrival = Flag(t[6], "ARRIVAL");
      intent_ = intent;
    } else if (command == "draws") {
      for (const double r : trace::DrawValues(t)) draws_.Append(r);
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
      // A whole number of 2^64 or more does not fit the counter, and casting it would be
      // undefined, so it becomes the largest count instead.
      const std::uint64_t count =
          n >= 0x1p64 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(n);
      for (std::uint64_t i = 0; i < count; ++i) RunTick();
    } else {
      throw BadLine{"unknown command '" + std::string(command) + "'"};
    }
  }

  void RunTick() {
    ++tickNumber_;
    // Cleared before the step, because the hooks write to this log while the step runs.
    log_.Clear();
    TickHooks hooks{drawing_, log_, draws_, goals_};
    LevelOpponent opponent(level_, intent_);
    StepSimulation(model_, opponent, hooks);
    PrintState();
  }

  void PrintState() {
    out_ << trace::TickFields(tickNumber_, model_, intent_, log_.Text()) << '\n';
  }

  std::ostream& out_;
  std::ostream& err_;
  RinkModel model_;
  OpponentIntent intent_;
  int level_ = 0;
  std::uint64_t tickNumber_ = 0;
  trace::TickEvents log_;
  GoalEvent goals_;
  trace::ScriptedDraws draws_;
  NoDrawing drawing_;
};

}  // namespace

int Run(std::istream& in, std::ostream& out, std::ostream& err) { return Runner(out, err).Run(in); }

}  // namespace skorvane::simtrace

#pragma once
// What a trace prints of one simulation tick: the events of the tick in the
// order they happened (the sound cues, the random draws, the goal) and the
// state line "T n P ... M0 ... M1 ... I ... E events" that simtrace prints and
// matchtrace extends. The draws come from the script's queue; an empty queue
// throws OutOfDraws.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "opponent/opponent.h"
#include "sim/rink_model.h"
#include "sim/tick_hooks.h"

namespace skorvane::trace {

// A tick's events, comma-separated: wall, hit, smash, goaldrop, goal0, goal1, draw.
class TickEvents final : public SoundCues {
 public:
  void Clear() { text_.clear(); }
  void Add(std::string_view name);
  void AddGoal(Goal side) { Add(side == Goal::ForPlayer ? "goal0" : "goal1"); }
  // "-" for a tick without events.
  std::string_view Text() const { return text_.empty() ? std::string_view("-") : text_; }

  void Play(SoundCue cue) override;

 private:
  std::string text_;
};

struct OutOfDraws {};

// The script's queue of draws, each noted in the tick's events.
class ScriptedDraws final : public RandomSource {
 public:
  explicit ScriptedDraws(TickEvents& events) : events_(events) {}
  void Append(double r) { queue_.push_back(r); }
  double Draw() override;

 private:
  TickEvents& events_;
  std::deque<double> queue_;
};

// The values of a "draws R1 R2 ..." line, each in [0, 1), or BadLine.
std::vector<double> DrawValues(const std::vector<std::string_view>& tokens);

// "T n P x y vx vy M0 ... M1 ... I tx ty moving fast ready arrival E events",
// floats as %.9g, without a line end.
std::string TickFields(std::uint64_t tick, const RinkModel& model, const OpponentIntent& intent,
                       std::string_view events);

}  // namespace skorvane::trace

/*
 * Builds the text a trace shows for one tick. Cues played and numbers drawn each leave a word in a
 * shared TickEvents, in call order, and TickFields puts the event text behind the numeric state.
 * Events pile up until Clear is called.
 */
#include "tick_line.h"

#include <cstdio>
#include <vector>

#include "script_words.h"

namespace trace {

using namespace skorvane;

void TickEvents::Add(std::string_view name) {
  if (!text_.empty()) text_ += ',';
  text_ += name;
}

void TickEvents::Play(SoundCue cue) {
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

double ScriptedDraws::Draw() {
  // Throws before anything is popped or noted, so a failed draw leaves no "draw" among the events.
  if (queue_.empty()) throw OutOfDraws{};
  const double r = queue_.front();
  queue_.pop_front();
  events_.Add("draw");
  return r;
}

std::vector<double> DrawValues(const std::vector<std::string_view>& tokens) {
  if (tokens.size() < 2) throw BadLine{"wrong number of tokens, expected: draws R1 R2 ..."};
  std::vector<double> values;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const double r = Number(tokens[i]);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(r >= 0 && r < 1)) throw BadLine{"draw outside [0, 1): '" + std::string(tokens[i]) + "'"};
    values.push_back(r);
  }
  return values;
}

std::string TickFields(std::uint64_t tick, const RinkModel& model, const OpponentIntent& intent,
                       std::string_view events) {
  // The 18 floats take at most 17 characters each with their blank, 306 in all, so everything fits
  // and n stays the true length. Events have no such bound and are appended outside the buffer.
  char buffer[768];
  int n = std::snprintf(buffer, sizeof buffer, "T %llu P %.9g %.9g %.9g %.9g",
                        static_cast<unsigned long long>(tick), model.puck.X, model.puck.Y,
                        model.puck.VX, model.puck.VY);
  for (int k = 0; k < 2; ++k) {
    const Mallet& m = model.mallets[k];
    n += std::snprintf(buffer + n, sizeof buffer - n, " M%d %.9g %.9g %.9g %.9g %.9g %.9g %.9g", k,
                       m.X, m.Y, m.SubX, m.SubY, m.VX, m.VY, m.Speed);
  }
  n += std::snprintf(buffer + n, sizeof buffer - n, " I %ld %ld %d %d %d %d E ",
                     static_cast<long>(intent.TargetX), static_cast<long>(intent.TargetY),
                     intent.Moving ? 1 : 0, intent.Fast ? 1 : 0, intent.StrikeReady ? 1 : 0,
                     intent.ReadyOnArrival ? 1 : 0);
  std::string line(buffer, static_cast<std::size_t>(n));
  line += events;
  return line;
}

}  // namespace trace

/*
 * Builds the text of a tick line and supplies the scripted random numbers. Events gather in
 * TickEvents as a comma-separated list while a tick runs, and each draw notes itself there.
 * TickFields then lets a visitor write the model and the intent, group by group, and appends the
 * events.
 */
#include "tools/trace/tick_line.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "match/state_fields.h"
#include "tools/trace/script_words.h"

namespace skorvane::trace {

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
  // Thrown before anything is noted or removed, so a failed draw leaves no event.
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
    // Written as a negated range so that NaN, which strtod can read, is refused as well.
    if (!(r >= 0 && r < 1)) throw BadLine{"draw outside [0, 1): '" + std::string(tokens[i]) + "'"};
    values.push_back(r);
  }
  return values;
}

namespace {

// The tick line's groups: the puck ("P"), the mallets ("M0", "M1") and the
// opponent's memory ("I"); the pointer target and the match stay out.
class TickLine {
 public:
  void Group(std::string_view word, std::string_view, int index) {
    // Holds for all fields up to the next group.
    shown_ = word != "target" && word != "match";
    if (!shown_) return;
    line += ' ';
    line += word == "puck" ? "P" : word == "mallet" ? "M" + std::to_string(index) : "I";
  }
  void operator()(std::string_view, float value, FieldBounds) {
    // Nine digits identify a float exactly, so two lines differ whenever the stored values do.
    if (shown_) Append(std::snprintf(buffer_, sizeof buffer_, " %.9g", value));
  }
  void operator()(std::string_view, bool value, FieldBounds) {
    if (shown_) Append(std::snprintf(buffer_, sizeof buffer_, " %d", value ? 1 : 0));
  }
  void operator()(std::string_view, std::int32_t value, FieldBounds) {
    if (shown_) Append(std::snprintf(buffer_, sizeof buffer_, " %ld", static_cast<long>(value)));
  }
  std::string line;

 private:
  // n is the length snprintf returns, without the closing NUL. It is right only while the text
  // fits buffer_, so a longer format needs a larger buffer.
  void Append(int n) { line.append(buffer_, static_cast<std::size_t>(n)); }
  char buffer_[32] = {};
  bool shown_ = false;
};

}  // namespace

std::string TickFields(std::uint64_t tick, const RinkModel& model, const OpponentIntent& intent,
                       std::string_view events) {
  TickLine fields;
  fields.line = "T " + std::to_string(tick);
  VisitModel(fields, model);
  VisitIntent(fields, intent);
  std::string line = std::move(fields.line);
  // Written even when there were no events, so the line then ends in "E" and a space.
  line += " E ";
  line += events;
  return line;
}

}  // namespace skorvane::trace

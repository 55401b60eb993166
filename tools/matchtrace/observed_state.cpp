/*
 * Turns two snapshots of the match into trace lines, one for each traced property that differs.
 * PrintDifferences walks the labels, the play state, the timers, the rink input flag and the
 * records in that order, and the Labels table decides which properties of a label count. The
 * functions keep no state: the caller holds the previous snapshot and passes it back in.
 */
#include "tools/matchtrace/observed_state.h"

#include <cstdio>
#include <ostream>

namespace skorvane::matchtrace {
namespace {

// Which properties of a label the match sets, and so the trace follows. The
// labels print in MatchLabel's order, by their names.
struct TracedLabel {
  MatchLabel label;
  bool text, visibility, colour;
};

constexpr std::array<TracedLabel, MatchLabelCount> Labels{{
    {MatchLabel::IdlePrompt, false, true, false},
    {MatchLabel::PauseNotice, false, true, false},
    {MatchLabel::ResumeHint, false, true, false},
    {MatchLabel::CountdownDigit, true, true, false},
    {MatchLabel::TimeLeft, true, false, false},
    {MatchLabel::PlayerScore, true, false, true},
    {MatchLabel::OpponentScore, true, false, true},
    {MatchLabel::LevelName, true, false, false},
}};
// PrintDifferences prints in the order of the rows, so a row out of place would reorder the trace;
// the check stops the build instead.
static_assert(
    [] {
      for (const MatchLabel label : AllMatchLabels)
        if (Labels[IndexOf(label)].label != label) return false;
      return true;
    }(),
    "one row for each label, in MatchLabel's order");

constexpr std::array<const char*, TracedTimerCount> TimerNames{"tick", "countdown", "clock"};

const char* PlayStateName(PlayStatus play) {
  switch (play) {
    case PlayStatus::Idle:
      return "Idle";
    case PlayStatus::Running:
      return "Running";
    case PlayStatus::Paused:
      return "Paused";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new state has no name.
  return "?";
}

std::string Hex(Rgb colour) {
  // Six digits and the terminator take 7 of the 8 bytes; red 255, green 128, blue 0 gives FF8000.
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour.red, colour.green, colour.blue);
  return text;
}

}  // namespace

// Escaping the line ends keeps each record of the trace on one line. Quotes and backslashes pass
// through unchanged, so the result is meant for reading and comparing rather than for parsing
// back.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

void PrintDifferences(std::ostream& out, std::int64_t ms,
                      const std::optional<ObservedState>& before, const ObservedState& now) {
  // With no earlier snapshot the `was` pointers below are null, so each condition must test `all`
  // before it looks through them.
  const bool all = !before.has_value();
  for (const TracedLabel& traced : Labels) {
    const std::string_view name = NameOf(traced.label);
    const ObservedState::LabelSeen& seen = now.labels[traced.label];
    const ObservedState::LabelSeen* was = all ? nullptr : &before->labels[traced.label];
    if (traced.text && (all || seen.text != was->text))
      out << ms << " label " << name << " text " << Quoted(seen.text) << '\n';
    if (traced.visibility && (all || seen.visible != was->visible))
      out << ms << " label " << name << (seen.visible ? " shown" : " hidden") << '\n';
    if (traced.colour && (all || !(seen.colour == was->colour)))
      out << ms << " label " << name << " colour " << Hex(seen.colour) << '\n';
  }
  if (all || now.play != before->play) out << ms << " state " << PlayStateName(now.play) << '\n';
  for (int i = 0; i < TracedTimerCount; ++i) {
    const ObservedState::TimerSeen& seen = now.timers[static_cast<std::size_t>(i)];
    const ObservedState::TimerSeen* was =
        all ? nullptr : &before->timers[static_cast<std::size_t>(i)];
    // A timer turned off and on again between two observations is on in both, and only its start
    // count tells; it then prints "on" again with its new origin. A timer that is off both times
    // prints nothing, even if it ran in between.
    const bool changed = all || seen.on != was->on || (seen.on && seen.starts != was->starts);
    if (!changed) continue;
    out << ms << " timer " << TimerNames[static_cast<std::size_t>(i)];
    if (seen.on) {
      out << " on " << seen.origin << '\n';
    } else {
      out << " off\n";
    }
  }
  if (all || now.rinkInput != before->rinkInput)
    out << ms << " rinkinput " << (now.rinkInput ? "on" : "off") << '\n';
  for (int level = 0; level < LevelCount; ++level) {
    const std::string& record = now.records[static_cast<std::size_t>(level)];
    if (all || record != before->records[static_cast<std::size_t>(level)])
      out << ms << " record " << level << ' ' << Quoted(record) << '\n';
  }
}

}  // namespace skorvane::matchtrace

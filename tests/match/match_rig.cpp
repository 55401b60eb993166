/*
 * Builds a whole match on the headless kit and gives tests the means to drive and read it. The
 * kit's timers feed ticks into the match as virtual time advances, and tests send presses and
 * pointer moves through the same `Apply`. The phase is read back from the play status and the
 * timers together. The staging helpers write to the model directly, so what they set up shows only
 * once the scheduler moves on.
 */
#include "tests/match/match_rig.h"

namespace skorvane::testing {

MatchRig::MatchRig(MatchWatcher* watcher)
    : game(kit.Ports(
          {.random = random, .records = records, .watcher = watcher, .drawing = &drawing})),
      match(game.Match()),
      model(game.Model()) {
  // Each timer does nothing but pass its tick to the match, so advancing the scheduler is what
  // makes the game run.
  simulationTimer.SetHandler([this] { match.Apply(SimulationTick{}); });
  countdownTimer.SetHandler([this] { match.Apply(CountdownTick{}); });
  clockTimer.SetHandler([this] { match.Apply(ClockTick{}); });
  boxes.dwell.scheduler = &scheduler;
  shell.aboutDwell.scheduler = &scheduler;
  shell.recordsDwell.scheduler = &scheduler;
  // OK in the name entry: the name joins the new record, then a save.
  shell.onNameEntry = [this] {
    const int level = match.State().Level;
    // With the record "7-2  2:57" and the typed name "Ann" the text becomes "7-2  2:57 Ann". The
    // name is read when the entry opens, so a test can change it beforehand.
    records.SetText(level, records.Text(level) + " " + typedName);
    records.Save();
  };
  // Start-up writes to the log, so it is cleared afterwards and not before.
  match.SetUpAtLevelZero();
  log.clear();
}

// Countdown and Play share the Running status and differ only in which timer is on beside the
// simulation. A combination that fits no phase is spelt out, so a failed comparison shows what was
// on.
std::string MatchRig::Phase() const {
  const bool sim = simulationTimer.IsEnabled();
  const bool count = countdownTimer.IsEnabled();
  const bool clock = clockTimer.IsEnabled();
  const PlayStatus play = State().PlayState;
  if (play == PlayStatus::Idle && !sim && !count && !clock) return "Idle";
  if (play == PlayStatus::Running && sim && count && !clock) return "Countdown";
  if (play == PlayStatus::Running && sim && !count && clock) return "Play";
  if (play == PlayStatus::Paused && !sim && !count && !clock) return "Paused";
  std::string text = "PlayState " + std::to_string(static_cast<int>(play));
  if (sim) text += " +simulationTimer";
  if (count) text += " +countdownTimer";
  if (clock) text += " +clockTimer";
  return text;
}

std::string MatchRig::NoticeMismatch(const std::string& phase) const {
  struct Expect {
    MatchLabel label;
    bool shown;
  };
  // Only the notices a phase settles are listed. Idle leaves out the countdown digit, which a
  // reset during the countdown keeps visible. A text that is none of the four phases has no list
  // and gives an empty result, so tests check `Phase` as well.
  std::vector<Expect> expected;
  if (phase == "Idle") {
    expected = {{MatchLabel::IdlePrompt, true},
                {MatchLabel::PauseNotice, false},
                {MatchLabel::ResumeHint, false}};
  } else if (phase == "Countdown") {
    expected = {{MatchLabel::IdlePrompt, false},
                {MatchLabel::PauseNotice, false},
                {MatchLabel::CountdownDigit, true}};
  } else if (phase == "Play") {
    expected = {{MatchLabel::IdlePrompt, false},
                {MatchLabel::PauseNotice, false},
                {MatchLabel::ResumeHint, false},
                {MatchLabel::CountdownDigit, false}};
  } else if (phase == "Paused") {
    expected = {{MatchLabel::IdlePrompt, false},
                {MatchLabel::PauseNotice, true},
                {MatchLabel::ResumeHint, true}};
  }
  std::string mismatch;
  for (const Expect& e : expected) {
    if (labels[e.label].visible != e.shown)
      mismatch += std::string(NameOf(e.label)) + (e.shown ? " hidden; " : " shown; ");
  }
  return mismatch;
}

std::vector<std::string> MatchRig::LogOf(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> picked;
  for (const std::string& entry : log) {
    for (const std::string& prefix : prefixes) {
      if (entry.starts_with(prefix)) {
        picked.push_back(entry);
        // An entry that fits several prefixes is picked once; the result keeps the log's order,
        // not that of the prefixes.
        break;
      }
    }
  }
  return picked;
}

void MatchRig::StartAndServe() {
  match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  scheduler.Advance(5 * CountdownIntervalMs);
}

void MatchRig::ParkPuck() {
  model.puck = Puck{12, 388, 0, 0};
  MovePointer(match, Surface::VisibleRink, 200, 300);  // the player's mallet well away from it
}

void MatchRig::AimAtGoal(Goal side) {
  if (side == Goal::ForPlayer) {
    model.puck = Puck{150, 12, 0, -1000};
  } else {
    // This goal lies at the player's end, so the mallet is moved to x 210, clear of the puck's
    // path at x 110.
    MovePointer(match, Surface::VisibleRink, 210, 300);
    model.mallets[PlayerMallet].X = 210;  // already standing at the target
    model.mallets[PlayerMallet].Y = 300;
    model.mallets[PlayerMallet].SubX = 210;
    model.mallets[PlayerMallet].SubY = 300;
    model.puck = Puck{110, 385, 0, 1000};
  }
}

}  // namespace skorvane::testing

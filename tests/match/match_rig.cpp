#include "match_rig.h"

namespace skorvane::testing {

MatchRig::MatchRig()
    : timMain(scheduler.AddTimer("timMain", SimulationIntervalMs)),
      timStartCount(scheduler.AddTimer("timStartCount", CountdownIntervalMs)),
      timTimeCounter(scheduler.AddTimer("timTimeCounter", ClockIntervalMs)),
      game(MatchPorts{.timMain = timMain,
                      .timStartCount = timStartCount,
                      .timTimeCounter = timTimeCounter,
                      .labels = labels.Refs(),
                      .shell = shell,
                      .messages = boxes,
                      .drawing = drawing,
                      .sounds = sounds,
                      .random = random,
                      .records = records}),
      match(game.Match()),
      model(game.Model()) {
  timMain.SetHandler([this] { match.timMain_Timer(); });
  timStartCount.SetHandler([this] { match.timStartCount_Timer(); });
  timTimeCounter.SetHandler([this] { match.timTimeCounter_Timer(); });
  boxes.dwell.scheduler = &scheduler;
  shell.aboutDwell.scheduler = &scheduler;
  shell.recordsDwell.scheduler = &scheduler;
  // OK in the name entry: the name joins the new record, then a save.
  shell.onNameEntry = [this] {
    const std::int16_t level = match.State().Level;
    records.SetText(level, records.Text(level) + " " + typedName);
    records.Save();
  };
  match.StartUp();
  log.clear();
}

std::string MatchRig::Phase() const {
  const bool sim = timMain.IsEnabled();
  const bool count = timStartCount.IsEnabled();
  const bool clock = timTimeCounter.IsEnabled();
  const PlayState play = State().PlayState;
  if (play == PlayState::Idle && !sim && !count && !clock) return "Idle";
  if (play == PlayState::Running && sim && count && !clock) return "Countdown";
  if (play == PlayState::Running && sim && !count && clock) return "Play";
  if (play == PlayState::Paused && !sim && !count && !clock) return "Paused";
  std::string text = "PlayState " + std::to_string(static_cast<int>(play));
  if (sim) text += " +timMain";
  if (count) text += " +timStartCount";
  if (clock) text += " +timTimeCounter";
  return text;
}

std::string MatchRig::NoticeMismatch(const std::string& phase) const {
  struct Expect {
    const HeadlessLabel* label;
    const char* name;
    bool shown;
  };
  std::vector<Expect> expected;
  if (phase == "Idle") {
    expected = {{&labels.msgIdle, "lblMsgIDLE", true},
                {&labels.msgPause, "lblMsgPause", false},
                {&labels.lb, "lblLB", false}};
  } else if (phase == "Countdown") {
    expected = {{&labels.msgIdle, "lblMsgIDLE", false},
                {&labels.msgPause, "lblMsgPause", false},
                {&labels.startCount, "lblStartCount", true}};
  } else if (phase == "Play") {
    expected = {{&labels.msgIdle, "lblMsgIDLE", false},
                {&labels.msgPause, "lblMsgPause", false},
                {&labels.lb, "lblLB", false},
                {&labels.startCount, "lblStartCount", false}};
  } else if (phase == "Paused") {
    expected = {{&labels.msgIdle, "lblMsgIDLE", false},
                {&labels.msgPause, "lblMsgPause", true},
                {&labels.lb, "lblLB", true}};
  }
  std::string mismatch;
  for (const Expect& e : expected) {
    if (e.label->visible != e.shown)
      mismatch += std::string(e.name) + (e.shown ? " hidden; " : " shown; ");
  }
  return mismatch;
}

std::vector<std::string> MatchRig::LogOf(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> picked;
  for (const std::string& entry : log) {
    for (const std::string& prefix : prefixes) {
      if (entry.starts_with(prefix)) {
        picked.push_back(entry);
        break;
      }
    }
  }
  return picked;
}

void MatchRig::StartAndServe() {
  match.picRink_MouseDown(VisibleRink, LeftButton);
  scheduler.Advance(5 * CountdownIntervalMs);
}

void MatchRig::ParkPuck() {
  model.puck = Puck{12, 388, 0, 0};
  match.picRink_MouseMove(0, 200, 300);  // the player's mallet well away from it
}

void MatchRig::AimAtGoal(std::int16_t side) {
  if (side == GoalForPlayer) {
    model.puck = Puck{150, 12, 0, -1000};
  } else {
    match.picRink_MouseMove(0, 210, 300);
    model.mallets[PlayerMallet].X = 210;  // already standing at the target
    model.mallets[PlayerMallet].Y = 300;
    model.mallets[PlayerMallet].SubX = 210;
    model.mallets[PlayerMallet].SubY = 300;
    model.puck = Puck{110, 385, 0, 1000};
  }
}

}  // namespace skorvane::testing

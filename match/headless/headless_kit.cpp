/*
 * Builds a match's headless timers, labels, boxes and shell, and fills its ports from them
 * wherever the caller gives none.
 */
#include "match/headless/headless_kit.h"

namespace skorvane::headless {

// The timers are references to what the scheduler returns, so it must stay declared ahead of them.
HeadlessKit::HeadlessKit(ShellLog* log, bool keepTexts)
    : simulationTimer(scheduler.AddTimer("simulation", SimulationIntervalMs)),
      countdownTimer(scheduler.AddTimer("countdown", CountdownIntervalMs)),
      clockTimer(scheduler.AddTimer("clock", ClockIntervalMs)),
      labels(keepTexts),
      shell(log),
      boxes(log) {}

// The ports refer to the kit's own members, so the kit must outlive the match using them.
MatchPorts HeadlessKit::Ports(const GivenPorts& given) {
  return MatchPorts{
      .simulationTimer = given.simulationTimer ? *given.simulationTimer : simulationTimer,
      .countdownTimer = given.countdownTimer ? *given.countdownTimer : countdownTimer,
      .clockTimer = given.clockTimer ? *given.clockTimer : clockTimer,
      .labels = given.labels ? *given.labels : labels.Refs(),
      .shell = given.shell ? *given.shell : shell,
      .messages = given.messages ? *given.messages : boxes,
      .drawing = given.drawing ? *given.drawing : drawing,
      .sounds = given.sounds ? *given.sounds : sounds,
      .random = given.random,
      .records = given.records,
      .watcher = given.watcher};
}

}  // namespace skorvane::headless

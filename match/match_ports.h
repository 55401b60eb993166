#pragma once
// Everything the match reaches outside itself, handed in by its owner, who
// builds it with designated initializers so that no port can take another's
// place.

#include "match/label.h"
#include "match/match_watcher.h"
#include "match/message_box.h"
#include "match/shell.h"
#include "match/timer.h"
#include "records/record_book.h"
#include "sim/tick_hooks.h"

namespace skorvane {

struct MatchPorts {
  Timer& simulationTimer;  // simulation, SimulationIntervalMs
  Timer& countdownTimer;   // countdown, CountdownIntervalMs
  Timer& clockTimer;       // match clock, ClockIntervalMs
  MatchLabels labels;
  Shell& shell;
  MessageBoxes& messages;
  RinkDrawing& drawing;
  SoundCues& sounds;
  RandomSource& random;
  RecordBook& records;
  // Sees each goal as the tick hands it over; none in the game itself.
  MatchWatcher* watcher = nullptr;
};

}  // namespace skorvane

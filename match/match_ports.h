#pragma once
// Everything the match reaches outside itself, handed in by its owner.

#include "match/label.h"
#include "match/message_box.h"
#include "records/record_book.h"
#include "match/rink_surfaces.h"
#include "match/timer.h"
#include "match/window_shell.h"
#include "sim/tick_hooks.h"

namespace skorvane {

struct MatchPorts {
  Timer& timMain;         // simulation, SimulationIntervalMs
  Timer& timStartCount;   // countdown, CountdownIntervalMs
  Timer& timTimeCounter;  // match clock, ClockIntervalMs
  MatchLabels labels;
  RinkInputFlag& rinkInput;
  SurfacePlacement& surfaces;
  MessageBoxes& messages;
  RinkDrawing& drawing;
  SoundCues& sounds;
  RandomSource& random;
  RecordBook& records;
  ModalWindows& windows;
  HelpPage& help;
  WindowCaption& caption;
};

}  // namespace skorvane

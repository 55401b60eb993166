#pragma once
// Everything a match needs to run without a window, in one place: three
// virtual-time timers on a scheduler of their own, quiet labels, boxes and
// windows answered at once (or by the hooks a script sets), no drawing and
// silent sounds. Ports() hands the match a complete MatchPorts from them;
// a port given in its place (the recorder's boxes, flag timers, a recording
// sound log) takes the kit's own place. The random source and the records
// are always the caller's.

#include "match/headless/headless_ports.h"
#include "match/headless/virtual_scheduler.h"
#include "match/match_ports.h"
#include "match/match_watcher.h"
#include "records/record_book.h"
#include "sim/tick_hooks.h"

namespace skorvane::headless {

// What the caller brings to the match's ports; every pointer left empty is
// the kit's own port.
struct GivenPorts {
  RandomSource& random;
  RecordBook& records;
  MatchWatcher* watcher = nullptr;
  Timer* simulationTimer = nullptr;
  Timer* countdownTimer = nullptr;
  Timer* clockTimer = nullptr;
  const MatchLabels* labels = nullptr;
  Shell* shell = nullptr;
  MessageBoxes* messages = nullptr;
  RinkDrawing* drawing = nullptr;
  SoundCues* sounds = nullptr;
};

class HeadlessKit {
 public:
  // With a log, the boxes and windows note what the match asked of them; with
  // keepTexts, the labels keep every text they showed.
  explicit HeadlessKit(ShellLog* log = nullptr, bool keepTexts = false);
  HeadlessKit(const HeadlessKit&) = delete;
  HeadlessKit& operator=(const HeadlessKit&) = delete;

  MatchPorts Ports(const GivenPorts& given);

  VirtualScheduler scheduler;
  VirtualTimer& simulationTimer;
  VirtualTimer& countdownTimer;
  VirtualTimer& clockTimer;
  HeadlessLabels labels;
  HeadlessShell shell;
  HeadlessMessageBoxes boxes;
  NoDrawing drawing;
  SilentSounds sounds;
};

}  // namespace skorvane::headless

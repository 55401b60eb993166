/*
 * Turns each call the tick makes to its surroundings into one line of text in a shared log, so a
 * test can compare both what was asked and in what order. Draws are the one call that gives a
 * scripted value back.
 */
#include "tests/support/recording_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace skorvane::testing {

// Nine significant digits tell any two different floats apart: 120 gives "120", 0.1f gives
// "0.100000001".
std::string Fmt(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

void RecordingHooks::DrawPuck(float x, float y) { log.push_back("puck " + Fmt(x) + " " + Fmt(y)); }

void RecordingHooks::DrawPuckOn(Surface surface, float x, float y) {
  log.push_back("puckon " + std::to_string(static_cast<int>(surface)) + " " + Fmt(x) + " " +
                Fmt(y));
}

void RecordingHooks::DrawMallet(int index, float newX, float newY, float prevX, float prevY) {
  log.push_back("mallet " + std::to_string(index) + " " + Fmt(newX) + " " + Fmt(newY) + " from " +
                Fmt(prevX) + " " + Fmt(prevY));
}

void RecordingHooks::RedrawRink(const RinkModel& m) {
  log.push_back("redraw puck " + Fmt(m.puck.X) + " " + Fmt(m.puck.Y));
}

void RecordingHooks::ResetRinkImage(const RinkModel&) { log.push_back("resetimage"); }

void RecordingHooks::DrawFaceOff(const RinkModel&) { log.push_back("faceoff"); }

void RecordingHooks::Play(SoundCue cue) {
  // Indexed by the cue's value, so the names must keep the order of SoundCue.
  static const char* const names[] = {"wall", "hit", "smash", "goaldrop"};
  log.push_back(std::string("sound ") + names[static_cast<int>(cue)]);
}

double RecordingHooks::Draw() {
  log.push_back("draw");
  ++drawsTaken;
  // The request is logged and counted even when no draw is left; the test then fails but runs on
  // with 0.0.
  if (draws.empty()) {
    ADD_FAILURE() << "a draw was taken with none scripted";
    return 0.0;
  }
  const double r = draws.front();
  draws.pop_front();
  return r;
}

void RecordingHooks::OnGoal(Goal side) {
  log.push_back("goal " + std::to_string(static_cast<int>(side)));
}

std::vector<std::string> RecordingHooks::Only(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    // Matches at position 0 alone. "puck" also finds the "puckon" lines; "puck " with its space
    // does not.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

}  // namespace skorvane::testing

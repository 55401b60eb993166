#pragma once
// The four sound cues, synthesised from decaying partials and a little
// filtered noise, written as 16-bit PCM mono WAV files. Plain C++ without Qt,
// in the art's own arithmetic (art_math.h): each cue's bytes are the same on
// every architecture and C library, and a test compares them with the
// committed files byte for byte, here and on other architectures.

#include <string>

namespace skorvane::artgen {

inline constexpr int SampleRate = 22050;

// Each returns the whole WAV file.
std::string SynthMeetWall();
std::string SynthHit();
std::string SynthSmash();
std::string SynthGoalDrop();

}  // namespace skorvane::artgen

#pragma once
// The four sound cues, synthesised from decaying partials and a little
// filtered noise, written as 16-bit PCM mono WAV files.

#include <QByteArray>

namespace skorvane::artgen {

inline constexpr int SampleRate = 22050;

QByteArray SynthMeetWall();
QByteArray SynthHit();
QByteArray SynthSmash();
QByteArray SynthGoalDrop();

}  // namespace skorvane::artgen

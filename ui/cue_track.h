#pragma once
// The sound track of a film of a match: the four cues' WAV files (from the
// program's folder, as the game plays them) laid at the moments their cues
// came, at 48 kHz mono, at the game's volume. As in the game one cue sounds
// at a time: a new one cuts off the one sounding. A missing or unreadable
// file is silence.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "sim/tick_hooks.h"

namespace skorvane::ui {

// A WAV file's samples at `rate` Hz, mono, -1 to 1; empty when the file is
// missing or not PCM WAV.
std::vector<float> LoadCueSound(const QString& path, int rate);

class CueTrack {
 public:
  // The cues' files in `folder` (see CueFileName), at `rate` Hz.
  CueTrack(const QString& folder, int rate);
  // The sounds given as they are, for tests.
  explicit CueTrack(std::array<std::vector<float>, 4> sounds) : sounds_(std::move(sounds)) {}

  // `cue` starts at sample `at`, no earlier than any sample already taken.
  void Start(SoundCue cue, std::int64_t at);
  // The next `count` samples, from where the last call ended.
  void Take(float* out, int count);

  const std::vector<float>& Sound(SoundCue cue) const {
    return sounds_[static_cast<std::size_t>(cue)];
  }

 private:
  struct Started {
    std::int64_t at;
    SoundCue cue;
  };
  std::array<std::vector<float>, 4> sounds_;
  std::vector<Started> coming_;  // in their order
  std::int64_t next_ = 0;        // the next sample Take gives
  std::int64_t playingFrom_ = 0;
  const std::vector<float>* playing_ = nullptr;
};

}  // namespace skorvane::ui

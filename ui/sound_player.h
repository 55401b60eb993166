#pragma once
// The four sound cues, played from the WAV files in the program's folder, one
// at a time: a new cue cuts off the one playing. A missing file or a missing
// audio device is silence; playing never waits.

#include <QSoundEffect>
#include <QString>
#include <array>
#include <memory>

#include "sim/tick_hooks.h"

namespace skorvane::ui {

// The file of each cue, appended to the program's folder.
QString CueFileName(SoundCue cue);

class SoundPlayer final : public SoundCues {
 public:
  explicit SoundPlayer(const QString& programFolder);
  void Play(SoundCue cue) override;

 private:
  std::array<std::unique_ptr<QSoundEffect>, 4> effects_;
};

}  // namespace skorvane::ui

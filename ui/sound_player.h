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

// The cues of a game whose sound the player may turn off: passed on while on.
class SoundSwitch final : public SoundCues {
 public:
  explicit SoundSwitch(SoundCues& cues) : cues_(cues) {}
  void SetOn(bool on) { on_ = on; }
  bool On() const { return on_; }
  void Play(SoundCue cue) override {
    if (on_) cues_.Play(cue);
  }

 private:
  SoundCues& cues_;
  bool on_ = true;
};

}  // namespace skorvane::ui

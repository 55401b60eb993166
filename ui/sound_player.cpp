/*
 * Loads up to four WAV effects when the player is built, each in the slot numbered by its cue, and
 * plays them later by that same number. Play stops the other slots before it starts its own, which
 * keeps the cues from sounding over each other.
 */
#include "ui/sound_player.h"

#include <QFileInfo>
#include <QUrl>

namespace skorvane::ui {

QString CueFileName(SoundCue cue) {
  switch (cue) {
    case SoundCue::MeetWall:
      return QStringLiteral("MeetWall.WAV");
    case SoundCue::Hit:
      return QStringLiteral("Hit.WAV");
    case SoundCue::Smash:
      return QStringLiteral("Smash.WAV");
    case SoundCue::GoalDrop:
      return QStringLiteral("GoalDrop.WAV");
  }
  return {};
}

SoundPlayer::SoundPlayer(const QString& programFolder) {
  for (int i = 0; i < 4; ++i) {
    // Relies on the cues being numbered 0 to 3.
    const QString path = programFolder + u'/' + CueFileName(static_cast<SoundCue>(i));
    if (!QFileInfo::exists(path)) continue;  // a missing sound is silence
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->setVolume(0.8f);
    effects_[static_cast<std::size_t>(i)] = std::move(effect);
  }
}

void SoundPlayer::Play(SoundCue cue) {
  const std::size_t index = static_cast<std::size_t>(cue);
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    if (i != index && effects_[i] && effects_[i]->isPlaying()) effects_[i]->stop();
  }
  QSoundEffect* effect = effects_[index].get();
  // An empty slot or a failed load stays silent, yet the cue before it has been cut off already.
  if (effect == nullptr || effect->status() == QSoundEffect::Error) return;
  if (effect->isPlaying()) effect->stop();
  effect->play();
}

}  // namespace skorvane::ui

/*
 * Turns sound cues into one continuous stream of mono float samples. The constructor loads four
 * sounds, already converted to the stream's rate; Start queues a cue at a sample position, and
 * Take writes the next samples and moves next_, the stream's position, along. One cue sounds at a
 * time, and a new one cuts off the one before. Take looks only at the front of the queue, so cues
 * must be started in the order of their positions.
 */
#include "ui/cue_track.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "ui/sound_player.h"

namespace skorvane::ui {

namespace {

// The game's volume (see SoundPlayer).
constexpr float CueVolume = 0.8f;

// Put together byte by byte, so neither the machine's byte order nor the alignment matters. The
// top byte is widened first because, from 128 up, shifting it by 24 would not fit a signed int.
std::uint32_t Le32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t Le16(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

}  // namespace

// Reads a WAV file of 8- or 16-bit PCM, averages its channels into one and resamples it if needed.
// Any failure gives an empty vector, which plays as silence.
std::vector<float> LoadCueSound(const QString& path, int rate) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The cues are a few hundred kilobytes at most.
  const QByteArray bytes = file.read(qint64{16} * 1024 * 1024);
  if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.constData() + 8, "WAVE", 4) != 0) {
    return {};
  }
  int channels = 0, fileRate = 0, bits = 0;
  const char* data = nullptr;
  std::size_t dataBytes = 0;
  for (qsizetype at = 12; at + 8 <= bytes.size();) {
    const char* chunk = bytes.constData() + at;
    const std::size_t size = Le32(chunk + 4);
    const std::size_t room = static_cast<std::size_t>(bytes.size() - at - 8);
    // The 16 bytes asked for reach just past the last field read, the bits at offset 22.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= room) {
      if (Le16(chunk + 8) != 1) return {};  // PCM only
      channels = Le16(chunk + 10);
      fileRate = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      // A length that claims more than the file holds is cut to what is there.
      dataBytes = std::min(size, room);
    }
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + static_cast<qsizetype>(size) + static_cast<qsizetype>(size & 1);
  }
  if (data == nullptr || channels < 1 || channels > 2 || fileRate <= 0 ||
      (bits != 8 && bits != 16)) {
    return {};
  }
  const int frameBytes = channels * bits / 8;
  // Whole frames only: 16-bit stereo has 4 bytes a frame, so 10 bytes give 2 frames.
  const int count = static_cast<int>(dataBytes / static_cast<std::size_t>(frameBytes));
  std::vector<float> mono(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      const char* s = data + static_cast<std::ptrdiff_t>(i * frameBytes + c * bits / 8);
      // 16-bit samples are signed, 8-bit ones unsigned around 128, so a byte of 0 becomes -1 and
      // 128 becomes 0.
      sum += bits == 16 ? static_cast<float>(static_cast<std::int16_t>(Le16(s))) / 32768.0f
                        : static_cast<float>(static_cast<unsigned char>(*s) - 128) / 128.0f;
    }
    mono[static_cast<std::size_t>(i)] = sum / static_cast<float>(channels);
  }
  if (fileRate == rate || count == 0) return mono;

  // To the film's rate through libswresample.
  AVChannelLayout layout;
  av_channel_layout_default(&layout, 1);
  SwrContext* resampler = nullptr;
  if (swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_FLT, rate, &layout, AV_SAMPLE_FMT_FLT,
                          fileRate, 0, nullptr) < 0 ||
      swr_init(resampler) < 0) {
    swr_free(&resampler);
    return {};
  }
  // The resampler's own estimate, with a tenth of a second to spare.
  std::vector<float> out(
      static_cast<std::size_t>(swr_get_out_samples(resampler, count) + rate / 10));
  const auto* in = reinterpret_cast<const std::uint8_t*>(mono.data());
  auto* to = reinterpret_cast<std::uint8_t*>(out.data());
  int made = swr_convert(resampler, &to, static_cast<int>(out.size()), &in, count);
  if (made >= 0) {
    auto* rest = reinterpret_cast<std::uint8_t*>(out.data() + made);
    // Null input makes the resampler give out the samples it still holds back; without this the
    // sound's end would be lost.
    const int flushed =
        swr_convert(resampler, &rest, static_cast<int>(out.size()) - made, nullptr, 0);
    if (flushed > 0) made += flushed;
  }
  swr_free(&resampler);
  out.resize(static_cast<std::size_t>(std::max(made, 0)));
  return out;
}

CueTrack::CueTrack(const QString& folder, int rate) {
  for (int i = 0; i < 4; ++i) {
    sounds_[static_cast<std::size_t>(i)] =
        LoadCueSound(folder + u'/' + CueFileName(static_cast<SoundCue>(i)), rate);
  }
}

void CueTrack::Start(SoundCue cue, std::int64_t at) {
  // A cue set for a position already passed starts at the next sample, from its beginning: asked
  // for at 90 with next_ at 100, it starts at 100.
  coming_.push_back({std::max(at, next_), cue});
}

void CueTrack::Take(float* out, int count) {
  for (int i = 0; i < count; ++i, ++next_) {
    // When several cues are due at the same sample, the last one queued is heard.
    while (!coming_.empty() && coming_.front().at <= next_) {
      playing_ = &Sound(coming_.front().cue);
      playingFrom_ = coming_.front().at;
      coming_.erase(coming_.begin());
    }
    float sample = 0;
    if (playing_ != nullptr) {
      const std::int64_t into = next_ - playingFrom_;
      if (into < static_cast<std::int64_t>(playing_->size())) {
        sample = CueVolume * (*playing_)[static_cast<std::size_t>(into)];
      } else {
        // Past its end the cue is dropped, and the samples stay 0 until another begins.
        playing_ = nullptr;
      }
    }
    out[i] = sample;
  }
}

}  // namespace skorvane::ui

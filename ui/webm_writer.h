#pragma once
// Writes a WebM file through FFmpeg's libraries: VP9 pictures at 40 a second
// and an Opus sound track, both streamed: each picture and its sound go to
// the encoders as they come, and nothing of the film is held.

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

namespace skorvane::ui {

inline constexpr int VideoFramesPerSecond = 40;
inline constexpr int VideoSampleRate = 48000;
// The sound that goes with one picture: 25 ms.
inline constexpr int SamplesPerVideoFrame = VideoSampleRate / VideoFramesPerSecond;

struct WebmSettings {
  int width = 0;  // even
  int height = 0;
  // Every picture kept exactly (VP9's lossless mode on planar RGB), for tests.
  bool lossless = false;
};

class WebmWriter {
 public:
  // Opens `path` for writing (replacing what is there); null with the reason
  // when it cannot.
  static std::unique_ptr<WebmWriter> Open(const std::string& path, const WebmSettings& settings,
                                          std::string& error);
  ~WebmWriter();
  WebmWriter(const WebmWriter&) = delete;
  WebmWriter& operator=(const WebmWriter&) = delete;

  // The next picture (RGB32, the settings' size) and its SamplesPerVideoFrame
  // mono samples (-1 to 1).
  bool Add(const QImage& picture, const float* samples, std::string& error);
  // Drains the encoders and ends the file.
  bool Finish(std::string& error);

  struct Parts;

 private:
  explicit WebmWriter(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace skorvane::ui

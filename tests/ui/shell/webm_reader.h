#pragma once
// Reads a WebM file back through libavformat and libavcodec, for tests: every
// picture as RGB32 (from the lossless films' planar RGB exactly; from others
// as libswscale converts them) and the sound track as 48 kHz mono samples.

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skorvane::ui::testing {

struct WebmContents {
  bool ok = false;
  std::string error;
  std::string videoCodec, audioCodec;
  int width = 0, height = 0;
  std::int64_t pictures = 0;
  std::vector<float> sound;  // mono, the first channel
  int sampleRate = 0;
};

// `picture` sees each picture with its number, in order.
WebmContents ReadWebm(const std::string& path,
                      const std::function<void(std::int64_t, const QImage&)>& picture = {});

}  // namespace skorvane::ui::testing

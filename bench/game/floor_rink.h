#pragma once
// What the two floors share: their zoom from the command line, the steady
// clock in nanoseconds, the record of their timer calls, and the rink-sized
// image that a puck-sized square walks over, repainted whole on every call.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace skorvane::bench {

// `--scale N` (or `--scale=N`), N = 1, 2 or 3, as the game takes it: the
// window N times its size, each image pixel an N x N square. Taken out of the
// arguments before Qt sees them; 1 without it. Anything else after the
// program's name is left to Qt; a bad zoom ends the program with status 2.
inline int TakeScale(int& argc, char** argv) {
  int scale = 1;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    std::string_view value;
    if (arg == "--scale" && i + 1 < argc) {
      value = argv[++i];
    } else if (arg.starts_with("--scale=")) {
      value = arg.substr(8);
    } else if (arg == "--scale") {
      value = "";
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    if (value.size() != 1 || value[0] < '1' || value[0] > '3') {
      std::fprintf(stderr, "%s: --scale takes 1, 2 or 3\n", argv[0]);
      std::exit(2);
    }
    scale = value[0] - '0';
  }
  argv[kept] = nullptr;
  argc = kept;
  return scale;
}

inline std::int64_t NowNs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

// When each timer call began and returned, CLOCK_MONOTONIC nanoseconds, in
// room taken once: nothing is allocated while the window runs.
class TimerCalls {
 public:
  TimerCalls() { calls_.reserve(200000); }

  void Record(std::int64_t start, std::int64_t end) {
    if (calls_.size() < calls_.capacity()) calls_.push_back({start, end});
  }

  // One "tick <start ns> <end ns> 0" line per call, as skorvane_probe prints.
  void Print() const {
    for (const Call& call : calls_) {
      std::printf("tick %lld %lld 0\n", static_cast<long long>(call.start),
                  static_cast<long long>(call.end));
    }
  }

 private:
  struct Call {
    std::int64_t start, end;
  };
  std::vector<Call> calls_;
};

// A 240 x 400 white image with a 20 x 20 square that takes one step a call.
class WalkingSquare {
 public:
  WalkingSquare() : image_(240, 400, QImage::Format_RGB32) { image_.fill(Qt::white); }

  void Step() {
    image_.fill(Qt::white);
    step_ = (step_ + 1) % 380;
    QPainter painter(&image_);
    painter.fillRect(QRect(step_ % 220, step_, 20, 20), Qt::darkGray);
  }

  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  int step_ = 0;
};

}  // namespace skorvane::bench

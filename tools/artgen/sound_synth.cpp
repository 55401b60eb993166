#include "tools/artgen/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/art_math.h"

namespace skorvane::artgen {

namespace {

constexpr double TwoPi = 2 * math::Pi;

// A fixed-seed xorshift generator: the same noise on every run and library.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

struct Partial {
  double startHz;  // pitch at the onset
  double endHz;    // pitch it glides to
  double glide;    // seconds the glide takes (exponential)
  double amplitude;
  double decay;  // seconds for the level to fall to 1/e
  double onset;  // seconds after the start
};

struct NoiseBurst {
  double amplitude;
  double decay;
  double lowpass;  // one-pole coefficient, 0..1: smaller is darker
  double onset;
  std::uint32_t seed;
};

class Voice {
 public:
  explicit Voice(double seconds) : samples_(static_cast<std::size_t>(seconds * SampleRate), 0.0) {}

  void AddPartial(const Partial& p) {
    double phase = 0;
    const auto start = static_cast<std::size_t>(p.onset * SampleRate);
    for (std::size_t i = start; i < samples_.size(); ++i) {
      const double t = double(i - start) / SampleRate;
      const double hz = p.endHz + (p.startHz - p.endHz) * math::Exp(-t / p.glide);
      phase += TwoPi * hz / SampleRate;
      const double attack = std::min(1.0, t / 0.0015);
      samples_[i] += p.amplitude * attack * math::Exp(-t / p.decay) * math::Sin(phase);
    }
  }

  void AddNoise(const NoiseBurst& n) {
    Noise noise(n.seed);
    double low = 0;
    const auto start = static_cast<std::size_t>(n.onset * SampleRate);
    for (std::size_t i = start; i < samples_.size(); ++i) {
      const double t = double(i - start) / SampleRate;
      low += n.lowpass * (noise.Next() - low);
      samples_[i] += n.amplitude * math::Exp(-t / n.decay) * low;
    }
  }

  // Scales to the given peak, fades the last milliseconds out and encodes a
  // 16-bit PCM mono WAV file.
  std::string Wav(double peak) {
    double max = 1e-9;
    for (double s : samples_) max = std::max(max, std::abs(s));
    const std::size_t fade = SampleRate / 40;  // 25 ms
    std::string data;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      double s = samples_[i] / max * peak;
      const std::size_t left = samples_.size() - i;
      if (left < fade) s *= double(left) / fade;
      const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
      data.push_back(char(v & 0xFF));
      data.push_back(char((v >> 8) & 0xFF));
    }
    return Riff(data);
  }

 private:
  static void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  }
  static void Put16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
  }
  static std::string Riff(const std::string& pcm) {
    std::string out;
    out.append("RIFF");
    Put32(out, static_cast<std::uint32_t>(36 + pcm.size()));
    out.append("WAVE");
    out.append("fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.append("data");
    Put32(out, static_cast<std::uint32_t>(pcm.size()));
    out.append(pcm);
    return out;
  }

  std::vector<double> samples_;
};

}  // namespace

// The puck glancing off the rail: a short, rounded knock.
std::string SynthMeetWall() {
  Voice v(0.12);
  v.AddPartial({260, 190, 0.02, 1.0, 0.028, 0});
  v.AddPartial({540, 470, 0.02, 0.45, 0.016, 0});
  v.AddPartial({1130, 1100, 0.02, 0.16, 0.008, 0});
  v.AddNoise({0.35, 0.006, 0.25, 0, 0x1234567u});
  return v.Wav(0.62);
}

// Mallet meets puck: a bright, clean plastic tock.
std::string SynthHit() {
  Voice v(0.10);
  v.AddPartial({1320, 1180, 0.01, 1.0, 0.018, 0});
  v.AddPartial({2740, 2650, 0.01, 0.38, 0.009, 0});
  v.AddPartial({660, 640, 0.02, 0.55, 0.03, 0});
  v.AddNoise({0.4, 0.0025, 0.7, 0, 0x2468ACEu});
  return v.Wav(0.66);
}

// A hard hit: a crack with a body under it and a short ring.
std::string SynthSmash() {
  Voice v(0.26);
  v.AddNoise({1.0, 0.018, 0.55, 0, 0x13579BDu});
  v.AddPartial({150, 82, 0.05, 0.9, 0.075, 0});
  v.AddPartial({980, 700, 0.03, 0.7, 0.05, 0});
  v.AddPartial({1570, 1420, 0.03, 0.35, 0.06, 0.002});
  v.AddPartial({3150, 3050, 0.02, 0.18, 0.04, 0.002});
  return v.Wav(0.78);
}

// The puck dropping into the goal: a hollow clunk, then a bright two-note
// chime climbing a fourth.
std::string SynthGoalDrop() {
  Voice v(0.38);
  v.AddPartial({210, 120, 0.03, 1.0, 0.05, 0});
  v.AddNoise({0.45, 0.01, 0.3, 0, 0x0BADF00Du});
  // Bell-like: a fundamental with two inharmonic partials.
  for (auto [hz, at] : {std::pair{987.77, 0.06}, std::pair{1318.51, 0.15}}) {
    v.AddPartial({hz, hz, 1, 0.55, 0.11, at});
    v.AddPartial({hz * 2.01, hz * 2.01, 1, 0.22, 0.06, at});
    v.AddPartial({hz * 3.0, hz * 3.0, 1, 0.08, 0.035, at});
  }
  return v.Wav(0.7);
}

}  // namespace skorvane::artgen

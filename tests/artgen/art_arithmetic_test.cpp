// The art's own arithmetic: its elementary functions agree with the C
// library's to a few units in the last place, and the sprite sheet and the
// sounds it computes are the committed ones exactly. The cross builds run
// these on other architectures, where the C library's exp and sin answer in
// other last bits but this arithmetic must not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/artgen/committed_art.h"
#include "tools/artgen/art_math.h"
#include "tools/artgen/sheet_art.h"
#include "tools/artgen/sound_synth.h"
#include "ui/sheet_layout.h"

namespace skorvane::artgen {
namespace {

// Distance between a and b in units of b's last place.
double Ulps(double a, double b) {
  if (a == b) return 0;
  return std::fabs(a - b) / std::fabs(std::nextafter(b, INFINITY) - b);
}

struct FunctionCase {
  const char* name;
  double (*ours)(double);
  double (*library)(double);
  double from, to;  // the range the art evaluates it over, and some
  double floor;     // results nearer zero than this count in last places of `floor`
  double ulps = 4;  // the worst error allowed, in last places
};

double LibExp(double x) { return std::exp(x); }
double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }
double HypotWithThree(double x) { return math::Hypot(x, 3.0); }
double LibHypotWithThree(double x) { return std::hypot(x, 3.0); }
double Cube(double x) { return math::PowInt(x, 3); }
double LibCube(double x) { return std::pow(x, 3.0); }
double Pow24(double x) { return math::PowInt(x, 24); }
double LibPow24(double x) { return std::pow(x, 24.0); }

const FunctionCase FunctionCases[] = {
    {"exp of decays and weights", math::Exp, LibExp, -320, 0, 0},
    {"exp near zero", math::Exp, LibExp, -1, 1, 0},
    // A partial's phase runs up to some ten thousand radians.
    {"sin of phases", math::Sin, LibSin, 0, 20000, 1e-6},
    {"sin of small angles", math::Sin, LibSin, -4, 4, 1e-6},
    {"cos of angles", math::Cos, LibCos, -7, 7, 1e-6},
    {"cos of phases", math::Cos, LibCos, 0, 20000, 1e-6},
    {"hypot", HypotWithThree, LibHypotWithThree, -40, 40, 0},
    {"cube", Cube, LibCube, -3, 3, 0},
    // Each squaring and product rounds once: up to some n last places for x^n,
    // still a 2^-48 part, far below an 8-bit channel's step.
    {"24th power of a highlight", Pow24, LibPow24, 0, 1, 1e-300, 24},
};

TEST(ArtMath, AgreesWithTheCLibraryToAFewLastPlacesOverTheArtsRanges) {
  std::mt19937_64 random(20270102);
  for (const FunctionCase& c : FunctionCases) {
    SCOPED_TRACE(c.name);
    std::uniform_real_distribution<double> in(c.from, c.to);
    double worst = 0, worstAt = 0;
    for (int i = 0; i < 200000; ++i) {
      const double x = in(random);
      const double want = c.library(x);
      const double got = c.ours(x);
      const double error =
          std::fabs(want) < c.floor
              ? std::fabs(got - want) / (std::nextafter(c.floor, INFINITY) - c.floor)
              : Ulps(got, want);
      if (error > worst) worst = error, worstAt = x;
    }
    EXPECT_LE(worst, c.ulps) << "at " << worstAt;
  }
}

TEST(ArtMath, KnowsItsExactPoints) {
  EXPECT_EQ(math::Exp(0), 1.0);
  EXPECT_EQ(math::Sin(0), 0.0);
  EXPECT_EQ(math::Cos(0), 1.0);
  EXPECT_EQ(math::Exp(-800), 0.0);
  EXPECT_EQ(math::PowInt(0.5, 0), 1.0);
  EXPECT_EQ(math::PowInt(0.5, 10), 1.0 / 1024);
  EXPECT_EQ(math::Hypot(3, 4), 5.0);
  // Across the quarter turns the signs come right.
  EXPECT_NEAR(math::Sin(math::Pi / 2), 1.0, 1e-16);
  EXPECT_NEAR(math::Sin(-math::Pi / 2), -1.0, 1e-16);
  EXPECT_NEAR(math::Cos(math::Pi), -1.0, 1e-16);
  EXPECT_NEAR(math::Sin(3 * math::Pi / 2), -1.0, 1e-16);
}

std::string Committed(const char* name) {
  std::ifstream in(std::string(SKORVANE_SOURCE_ASSETS "/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArtArithmetic, SynthesisesTheCommittedSoundsByteForByte) {
  const struct {
    const char* file;
    std::string (*synth)();
  } sounds[] = {
      {"sounds/MeetWall.WAV", SynthMeetWall},
      {"sounds/Hit.WAV", SynthHit},
      {"sounds/Smash.WAV", SynthSmash},
      {"sounds/GoalDrop.WAV", SynthGoalDrop},
  };
  for (const auto& s : sounds) {
    SCOPED_TRACE(s.file);
    const std::string committed = Committed(s.file);
    ASSERT_FALSE(committed.empty());
    const std::string made = s.synth();
    ASSERT_EQ(made.size(), committed.size());
    std::size_t first = 0;
    while (first < made.size() && made[first] == committed[first]) ++first;
    EXPECT_EQ(first, made.size()) << "first differing byte";
  }
}

TEST(ArtArithmetic, PaintsTheCommittedSpriteSheetPixelForPixel) {
  const PixelImage sheet = PaintSpriteSheet();
  ASSERT_EQ(sheet.width, sheet::SheetWidth);
  ASSERT_EQ(sheet.height, sheet::SheetHeight);
  EXPECT_EQ(testing::PixelDigest(sheet.pixels), testing::SpriteSheetDigest)
      << "0x" << std::hex << testing::PixelDigest(sheet.pixels);
}

}  // namespace
}  // namespace skorvane::artgen

// The four sound cues: short 16-bit PCM mono WAV files, distinct from each
// other, laid beside the program by the build.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

// Checks the cues as raw bytes: one test reads header fields at fixed offsets and scans the
// samples, one compares the cues pairwise, and one compares each with its built copy. ReadAll
// turns a failed open into an empty array, which the first and last tests reject.
const char* const SoundNames[] = {"MeetWall.WAV", "Hit.WAV", "Smash.WAV", "GoalDrop.WAV"};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowest byte comes first, so hex 44 AC 00 00 gives 44100. The unsigned byte cast keeps values
// from 0x80 up from sign-extending over the higher bits. Offsets up to at + 3 must lie inside the
// array.
std::uint32_t U32(const QByteArray& b, int at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const QByteArray& b, int at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

QString SourcePath(const char* name) {
  return QStringLiteral(SKORVANE_SOURCE_SOUNDS "/") + QLatin1String(name);
}

TEST(SoundFiles, AreShortAudible16BitPcmMonoWaves) {
  for (const char* name : SoundNames) {
    SCOPED_TRACE(name);
    const QByteArray wav = ReadAll(SourcePath(name));
    // The header reads reach offset 43, so a shorter file has to stop the test here.
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(wav, 4), std::uint32_t(wav.size() - 8));
    EXPECT_EQ(U16(wav, 20), 1) << "PCM";
    EXPECT_EQ(U16(wav, 22), 1) << "mono";
    EXPECT_EQ(U16(wav, 34), 16) << "bits per sample";
    const std::uint32_t rate = U32(wav, 24);
    EXPECT_EQ(wav.mid(36, 4), "data");
    const std::uint32_t bytes = U32(wav, 40);
    ASSERT_EQ(bytes + 44, std::uint32_t(wav.size()));
    // Two bytes make one sample: 8820 bytes at 22050 samples a second last 0.2 seconds.
    const double seconds = bytes / 2.0 / rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 0.4);
    int peak = 0;
    for (std::uint32_t i = 0; i < bytes; i += 2) {
      // Widening to int before abs lets -32768 become 32768, which then fails the clipping limit.
      peak = std::max(peak, std::abs(int(std::int16_t(U16(wav, 44 + int(i))))));
    }
    EXPECT_GT(peak, 32767 / 3) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
  }
}

TEST(SoundFiles, AreFourDifferentSounds) {
  for (std::size_t a = 0; a < 4; ++a) {
    for (std::size_t b = a + 1; b < 4; ++b) {
      EXPECT_NE(ReadAll(SourcePath(SoundNames[a])), ReadAll(SourcePath(SoundNames[b])))
          << SoundNames[a] << " and " << SoundNames[b];
    }
  }
}

TEST(SoundFiles, AreCopiedBesideTheProgramByTheBuild) {
  for (const char* name : SoundNames) {
    const QByteArray built =
        ReadAll(QStringLiteral(SKORVANE_BUILT_SOUNDS "/") + QLatin1String(name));
    // Without this, a cue missing from both folders would compare equal as two empty arrays.
    EXPECT_FALSE(built.isEmpty()) << name;
    EXPECT_EQ(built, ReadAll(SourcePath(name))) << name;
  }
}

}  // namespace

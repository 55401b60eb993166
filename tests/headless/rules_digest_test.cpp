// The rules' digest in skorvane_rules_digest.h, which the build makes from the
// golden matches' lines, worked out again here from the file's text as the
// build read it: the lines' fields, one space apart, each line ended by a
// newline, comments and blank lines left out; the first 8 bytes of their
// SHA-256, big-endian. The golden tests' lines are those of the file.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "skorvane_golden_matches.h"
#include "skorvane_rules_digest.h"
#include "tests/support/golden_lines.h"
#include "tests/support/sha256.h"

namespace skorvane::testing {
namespace {

std::string Hex(const Sha256Digest& digest) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : digest) {
    text += Digits[b >> 4];
    text += Digits[b & 15];
  }
  return text;
}

TEST(Sha256, GivesTheKnownDigests) {
  struct Case {
    std::string message;
    std::string_view digest;
  };
  // The standard's examples, and runs of 'a' about the padding's edges: 55
  // bytes pad in one block, 56 need a second, 64 fill one, 119 two less one.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.message.size()) + " bytes");
    EXPECT_EQ(Hex(Sha256(c.message)), c.digest);
  }
}

// The file's lines that are not comments or blank, each one's fields joined
// by one space.
std::vector<std::string> FieldLines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty() && joined[0] != '#') lines.push_back(joined);
  }
  return lines;
}

TEST(RulesDigest, IsTheSha256OfTheGoldenLinesFields) {
  const std::vector<std::string> lines = FieldLines(GoldenMatchesText);
  // The golden tests play the lines as the file writes them, levels first.
  std::vector<std::string> played;
  for (const GoldenLevelLine& level : GoldenLevelLines) played.push_back(LineText(level));
  played.push_back(LineText(GoldenTwoPlayerMatch));
  EXPECT_EQ(lines, played);

  std::string fields;
  for (const std::string& line : lines) fields += line + "\n";
  const Sha256Digest sum = Sha256(fields);
  std::uint64_t digest = 0;
  for (std::size_t i = 0; i < 8; ++i) digest = (digest << 8) | sum[i];
  EXPECT_EQ(RulesDigest, digest) << "the digest of " << GoldenMatchesFile << " is 0x" << std::hex
                                 << digest;
  EXPECT_NE(RulesDigest, 0u);
}

}  // namespace
}  // namespace skorvane::testing

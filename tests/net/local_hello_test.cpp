#include "net/local_hello.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "net/wire.h"
#include "replay/replay.h"
#include "skorvane_rules_digest.h"
#include "skorvane_version.h"

namespace skorvane::net {
namespace {

// The Hello carries this build's version, replay format and rules' digest,
// and the wire takes it as it is: a version text the reader would refuse (too
// long, not printable ASCII) would keep this program from every match.
TEST(LocalHello, CarriesThisBuildsTermsAndCrossesTheWireUnchanged) {
  const Hello hello = LocalHello("Mio");
  EXPECT_EQ(hello.programVersion, VersionText);
  EXPECT_EQ(hello.replayFormat, static_cast<std::uint32_t>(replay::FormatVersion));
  EXPECT_EQ(hello.rulesDigest, RulesDigest);
  EXPECT_EQ(hello.name, "Mio");

  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(Encode(hello, bytes), WireError::None);
  Message read;
  ASSERT_EQ(Decode(bytes, read), WireError::None);
  ASSERT_TRUE(std::holds_alternative<Hello>(read));
  EXPECT_EQ(std::get<Hello>(read), hello);
}

}  // namespace
}  // namespace skorvane::net

#pragma once
// SHA-256 as FIPS 180-4 defines it, for the tests that check a digest the
// build made with CMake's string(SHA256) (the rules' digest). Not for speed.

#include <array>
#include <cstdint>
#include <string_view>

namespace skorvane::testing {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);

}  // namespace skorvane::testing

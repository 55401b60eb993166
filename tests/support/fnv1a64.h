#pragma once
// FNV-1a, 64 bits, fed value by value with each value's bytes lowest first,
// so that a hash over a match's states does not depend on the machine's byte
// order. The golden matches pin their rows with it.

#include <bit>
#include <cstdint>
#include <string_view>

namespace skorvane::testing {

class Fnv1a64 {
 public:
  void Byte(std::uint8_t b) {
    hash_ ^= b;
    hash_ *= 0x100000001B3ull;
  }
  void Bytes(std::string_view text) {
    for (char c : text) Byte(static_cast<std::uint8_t>(c));
  }
  void U16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void Flag(bool v) { Byte(v ? 1 : 0); }
  void Float(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace skorvane::testing

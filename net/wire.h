#pragma once
// The link's messages as bytes: a small binary format of its own, little
// endian, every field of a stated width. A message is one packet:
//   u8 wire version (WireVersion), u8 kind (MessageKind), then the kind's body.
// Encode writes one; Decode reads one strictly and says why it refuses,
// without throwing and whatever the bytes: the packets come from the network
// and are hostile input. Every count, size and code is checked against its
// range, floats must be finite, a pointer outside the rink is held at its
// edge (as the pointer on the screen would be), and nothing may follow the
// body.
//
// The players' inputs travel as the match's own type (MatchInput), through
// one table of the alternatives a player can cause (wire.cpp): a new one is
// one row there. The timers' calls are not sent (each side runs them in the
// rules' virtual time), nor Records, whose window is one player's own. Help
// and About are sent: their window opens on one side only, but they pause the
// match on both.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "match/match_input.h"

namespace skorvane::net {

inline constexpr std::uint8_t WireVersion = 1;
// At most this many bytes in a message: one UDP datagram under any usual MTU.
inline constexpr std::size_t MaxMessageBytes = 1200;
inline constexpr std::size_t MaxPlayerNameChars = 20;
inline constexpr std::size_t MaxVersionChars = 32;
// A typed name (the name entry) as the records keep it, in bytes.
inline constexpr std::size_t MaxTypedNameBytes = 49;
inline constexpr std::size_t MaxTicksPerMessage = 64;
inline constexpr std::size_t MaxInputsPerTick = 16;
// Ticks are counted from 0 below this bound, which a match never reaches
// (2^31 ticks of 25 ms are 1.7 years).
inline constexpr std::uint32_t TickBound = 0x8000'0000u;

enum class MessageKind : std::uint8_t {
  Hello = 1,
  Refusal = 2,
  TickInputs = 3,
  Ack = 4,
  StateDigests = 5,
  Bye = 6,
};

// The first message of each side.
struct Hello {
  std::string programVersion;  // 1 to MaxVersionChars printable ASCII characters
  std::uint32_t replayFormat = 0;
  std::uint64_t rulesDigest = 0;
  std::string name;  // 1 to MaxPlayerNameChars printable ASCII characters
  bool operator==(const Hello&) const = default;
};

// Why no match starts: each flag that holds, at least one.
struct Refusal {
  bool programVersion = false;  // the programs' versions differ
  bool replayFormat = false;    // the replay formats differ
  bool rules = false;           // the rules' digests differ
  bool name = false;            // the peer's name broke the name rules
  bool busy = false;            // the host already has a guest
  bool operator==(const Refusal&) const = default;
  bool Any() const { return programVersion || replayFormat || rules || name || busy; }
};

// One player's inputs for the ticks firstTick, firstTick + 1, ...: each
// tick's list in the order they applied (an empty list is a tick without
// input). 1 to MaxTicksPerMessage ticks, each with at most MaxInputsPerTick.
struct TickInputs {
  std::uint32_t firstTick = 0;
  std::vector<std::vector<MatchInput>> ticks;
  // The same ticks holding inputs that are the same on the wire (InputsAlike).
  bool operator==(const TickInputs& other) const;
};

// Every tick up to and including throughTick has arrived; -1: none yet.
struct Ack {
  std::int32_t throughTick = -1;
  bool operator==(const Ack&) const = default;
};

// The digest of the state after each confirmed tick firstTick, ...: 1 to
// MaxTicksPerMessage of them.
struct StateDigests {
  std::uint32_t firstTick = 0;
  std::vector<std::uint64_t> digests;
  bool operator==(const StateDigests&) const = default;
};

struct Bye {
  bool operator==(const Bye&) const = default;
};

using Message = std::variant<Hello, Refusal, TickInputs, Ack, StateDigests, Bye>;

enum class WireError : std::uint8_t {
  None = 0,
  Truncated,     // the bytes end inside the message
  TooLong,       // more than MaxMessageBytes, or bytes after the body
  WrongVersion,  // another wire version
  UnknownKind,   // no such message
  UnknownInput,  // no such input code
  NotSendable,   // an input no player sends (a timer's call, a local window)
  OutOfRange,    // a count, code, tick or level outside its range
  NonFinite,     // a float that is infinite or not a number
  BadName,       // a name or version text that breaks its rules
};

std::string_view Describe(WireError error);

// Whether two inputs are the same alternative with the same fields as the
// wire writes them (a pointer's place in rink pixels, whichever surface it
// was over).
bool InputsAlike(const MatchInput& a, const MatchInput& b);

// Whether `name` may be a player's name: 1 to MaxPlayerNameChars characters,
// each printable ASCII (space to tilde), not all spaces.
bool IsPlayerName(std::string_view name);

// Writes `message` into `out` (replacing what it held). On an error `out` is
// left empty: a message the reader would refuse is never written.
WireError Encode(const Message& message, std::vector<std::uint8_t>& out);

// Reads one message from `bytes` into `out`; on an error `out` is unchanged.
WireError Decode(std::span<const std::uint8_t> bytes, Message& out);

}  // namespace skorvane::net

#pragma once
// What a player types to play a friend, read without Qt: the friend's address
// (`host`, `host:port`, `[v6]:port`, `[v6]` or a bare IPv6 address, blanks
// around it ignored, the port 47207 unless given), a port on its own, the
// player's name (the wire's name rule) and the short list of addresses the
// Join field offers again, newest first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skorvane::ui {

enum class AddressError : std::uint8_t {
  None = 0,
  Empty,            // nothing typed
  NoPort,           // a colon with no port after it
  NotAPort,         // the port is not a whole number
  PortOutOfRange,   // the port is not 1 to 65535
  BadHost,          // the host holds characters no name or address has
  UnclosedBracket,  // "[" without its "]"
  AfterBracket,     // something other than ":port" after "]"
};

// A few words for `error`, in English (the command line's).
std::string_view Describe(AddressError error);

struct FriendAddress {
  std::string host;  // a name, an IPv4 address, or an IPv6 address without brackets
  std::uint16_t port = 0;
  bool ipv6 = false;  // the host is an IPv6 address
  bool operator==(const FriendAddress&) const = default;
};

struct AddressReading {
  std::optional<FriendAddress> address;  // set when error is None
  AddressError error = AddressError::None;
};

AddressReading ParseFriendAddress(std::string_view typed);

// A port on its own, blanks around it ignored: 1 to 65535.
struct PortReading {
  std::uint16_t port = 0;
  AddressError error = AddressError::None;  // None, Empty, NotAPort or PortOutOfRange
};
PortReading ParsePort(std::string_view typed);

// The address as the Join field keeps it: `host:port`, `[v6]:port`, and the
// host alone when the port is the usual one.
std::string ShownAddress(const FriendAddress& address);

// The addresses the Join field offers.
inline constexpr std::size_t RecentAddressCount = 5;
// `recent` with `address` first, once, and at most RecentAddressCount in all.
std::vector<std::string> WithRecentAddress(std::vector<std::string> recent,
                                           const std::string& address);

// Whether `name` may be the player's name over the network (net/wire.h's
// rule: 1 to 20 printable ASCII characters, not all spaces).
bool IsFriendName(std::string_view name);

}  // namespace skorvane::ui

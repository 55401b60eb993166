/*
 * Turns typed text into a host and a port, a port alone, or the reason for refusing it.
 * ParseFriendAddress trims the text, picks the form by its first character and its number of
 * colons, checks the host's characters, and lets Read add the port, which ReadPort checks. Only
 * the spelling is judged; no name is looked up. ShownAddress writes a parsed address back in a
 * form that ParseFriendAddress reads again as the same address.
 */
#include "ui/friend_address.h"

#include <algorithm>

#include "net/enet_link.h"
#include "net/wire.h"

namespace skorvane::ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Gives a view into the caller's text, not a copy, so it is valid only as long as that text. Text
// of blanks alone comes out empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Plain ASCII ranges do not depend on the locale, and accept a negative char, which the <cctype>
// functions do not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A host name or an IPv4 address: letters, digits, '-', '_' and '.', at most
// the 253 characters of a DNS name.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '_' || c == '.';
  });
}

// An IPv6 address's characters (hexadecimal groups, colons, an IPv4 tail),
// with a zone after '%' of a name's characters; at least two colons.
bool IsIpv6(std::string_view host) {
  // "fe80::1%eth0" splits into "fe80::1" and the zone "eth0"; without a '%' the whole text is the
  // address.
  const std::size_t percent = host.find('%');
  const std::string_view address = host.substr(0, percent);
  // The shortest address is "::"; 45 characters is the longest written form, with an IPv4 tail.
  if (address.size() < 2 || address.size() > 45) return false;
  if (std::count(address.begin(), address.end(), ':') < 2) return false;
  if (!std::all_of(address.begin(), address.end(),
                   [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; })) {
    return false;
  }
  if (percent == std::string_view::npos) return true;
  // An empty zone, as in "fe80::1%", is refused because IsHostName refuses empty text.
  return IsHostName(host.substr(percent + 1));
}

PortReading ReadPort(std::string_view text) {
  PortReading reading;
  if (text.empty()) {
    reading.error = AddressError::NoPort;
    return reading;
  }
  // Digits only, so a sign or a blank inside makes it NotAPort. Leading zeros pass: "0080" is 80.
  if (!std::all_of(text.begin(), text.end(), IsDigit)) {
    reading.error = AddressError::NotAPort;
    return reading;
  }
  std::uint32_t value = 0;
  for (const char c : text) {
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Checked after each digit, so the value is at most 65535 before the next multiplication and
    // cannot overflow, however long the text. "70000" is refused at its fifth digit.
    if (value > 65535) {
      reading.error = AddressError::PortOutOfRange;
      return reading;
    }
  }
  if (value == 0) {
    reading.error = AddressError::PortOutOfRange;
    return reading;
  }
  reading.port = static_cast<std::uint16_t>(value);
  return reading;
}

AddressReading Refused(AddressError error) { return AddressReading{std::nullopt, error}; }

// `port`: what follows the colon, when there is one.
AddressReading Read(std::string host, std::optional<std::string_view> port, bool ipv6) {
  // The usual port stands unless a colon was typed: "myhost" has no `port` and keeps it, while
  // "myhost:" has an empty one and is refused with NoPort.
  FriendAddress address{std::move(host), net::DefaultPort, ipv6};
  if (port) {
    const PortReading reading = ReadPort(*port);
    if (reading.error != AddressError::None) return Refused(reading.error);
    address.port = reading.port;
  }
  return AddressReading{std::move(address), AddressError::None};
}

}  // namespace

std::string_view Describe(AddressError error) {
  switch (error) {
    case AddressError::None:
      return "an address";
    case AddressError::Empty:
      return "empty";
    case AddressError::NoPort:
      return "no port after the colon";
    case AddressError::NotAPort:
      return "not a port";
    case AddressError::PortOutOfRange:
      return "the port is not from 1 to 65535";
    case AddressError::BadHost:
      return "not a host name or address";
    case AddressError::UnclosedBracket:
      return "'[' without its ']'";
    case AddressError::AfterBracket:
      return "only ':port' may follow ']'";
  }
  // Reached only by a value that is none of the enumerators.
  return "not an address";
}

AddressReading ParseFriendAddress(std::string_view typed) {
  const std::string_view text = Trimmed(typed);
  if (text.empty()) return Refused(AddressError::Empty);
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return Refused(AddressError::UnclosedBracket);
    // For "[fe80::1]:5000" `close` is 8, so the host is the 7 characters from 1 and `after` is
    // ":5000".
    const std::string_view host = text.substr(1, close - 1);
    if (!IsIpv6(host)) return Refused(AddressError::BadHost);
    const std::string_view after = text.substr(close + 1);
    if (after.empty()) return Read(std::string(host), std::nullopt, true);
    if (after.front() != ':') return Refused(AddressError::AfterBracket);
    return Read(std::string(host), after.substr(1), true);
  }
  // Two colons or more cannot be `host:port`, so the text is an IPv6 address or nothing; below
  // this block there is at most one colon.
  const auto colons = std::count(text.begin(), text.end(), ':');
  if (colons >= 2) {
    // A bare IPv6 address: its last group is never a port.
    if (!IsIpv6(text)) return Refused(AddressError::BadHost);
    return Read(std::string(text), std::nullopt, true);
  }
  const std::size_t colon = text.find(':');
  const std::string_view host = text.substr(0, colon);
  // Text such as ":47207" has a port but no host, and is reported as Empty rather than BadHost.
  if (!IsHostName(host)) return Refused(host.empty() ? AddressError::Empty : AddressError::BadHost);
  if (colon == std::string_view::npos) return Read(std::string(host), std::nullopt, false);
  return Read(std::string(host), text.substr(colon + 1), false);
}

PortReading ParsePort(std::string_view typed) {
  const std::string_view text = Trimmed(typed);
  // Caught before ReadPort, which would call empty text NoPort, the error for a colon with nothing
  // after it.
  if (text.empty()) return PortReading{0, AddressError::Empty};
  return ReadPort(text);
}

std::string ShownAddress(const FriendAddress& address) {
  // Without the brackets a port added to an IPv6 address would read as its last group.
  std::string host = address.ipv6 ? "[" + address.host + "]" : address.host;
  if (address.port == net::DefaultPort) return host;
  return host + ":" + std::to_string(address.port);
}

std::vector<std::string> WithRecentAddress(std::vector<std::string> recent,
                                           const std::string& address) {
  // Erased first, so an address used again moves to the front instead of standing twice. The
  // comparison is exact, so "Myhost" and "myhost" are two entries. A new address on a full list of
  // 5 makes 6, and the last one is dropped.
  std::erase(recent, address);
  recent.insert(recent.begin(), address);
  if (recent.size() > RecentAddressCount) recent.resize(RecentAddressCount);
  return recent;
}

// Asks the network code's own rule, so the dialog and that rule cannot disagree on a name.
bool IsFriendName(std::string_view name) { return net::IsPlayerName(name); }

}  // namespace skorvane::ui

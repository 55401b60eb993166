// What the player types to play a friend: the address forms, each with its
// host and port or the reason it is refused; the port alone; the Join
// field's recent addresses; the name rule, the wire's own.

#include "ui/friend_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/enet_link.h"
#include "net/wire.h"

namespace skorvane::ui {
namespace {

// Typed text goes through ParseFriendAddress, which gives either an address or an error. A good
// address is then written out by ShownAddress and parsed again, so the two functions must stay
// each other's inverse. The remaining tests run ParsePort, WithRecentAddress and IsFriendName over
// small tables, the last beside net::IsPlayerName so that the two rules cannot drift apart. The
// defaults here let a refused row give just its text and error.
struct AddressCase {
  const char* typed;
  AddressError error;
  const char* host = "";
  std::uint16_t port = 0;
  bool ipv6 = false;
  const char* shown = "";  // ShownAddress of what was read
};

TEST(FriendAddressTest, ReadsEveryFormOrSaysWhyNot) {
  // The row "host-1_a:47207" spells this port as a number and expects it to be left out when
  // shown, so changing the constant means changing that row too.
  const std::uint16_t usual = net::DefaultPort;
  const AddressCase cases[] = {
      {"example.org", AddressError::None, "example.org", usual, false, "example.org"},
      {"  192.168.1.20\t", AddressError::None, "192.168.1.20", usual, false, "192.168.1.20"},
      {"192.168.1.20:5000", AddressError::None, "192.168.1.20", 5000, false, "192.168.1.20:5000"},
      {"host-1_a:47207", AddressError::None, "host-1_a", usual, false, "host-1_a"},
      {"h:1", AddressError::None, "h", 1, false, "h:1"},
      {"h:65535", AddressError::None, "h", 65535, false, "h:65535"},
      {"h:00080", AddressError::None, "h", 80, false, "h:80"},
      {"[::1]:6000", AddressError::None, "::1", 6000, true, "[::1]:6000"},
      {"[fe80::1%eth0]", AddressError::None, "fe80::1%eth0", usual, true, "[fe80::1%eth0]"},
      {"2001:db8::7", AddressError::None, "2001:db8::7", usual, true, "[2001:db8::7]"},
      {" ::ffff:10.0.0.1 ", AddressError::None, "::ffff:10.0.0.1", usual, true,
       "[::ffff:10.0.0.1]"},
      {"", AddressError::Empty},
      {"   ", AddressError::Empty},
      {":5000", AddressError::Empty},
      {"host:", AddressError::NoPort},
      {"[::1]:", AddressError::NoPort},
      {"host:http", AddressError::NotAPort},
      {"host:-1", AddressError::NotAPort},
      {"host:12 34", AddressError::NotAPort},
      {"host:0", AddressError::PortOutOfRange},
      {"host:65536", AddressError::PortOutOfRange},
      {"host:99999999999999999999", AddressError::PortOutOfRange},
      {"my host", AddressError::BadHost},
      {"user@host", AddressError::BadHost},
      {"http://host/", AddressError::NotAPort},
      {"ho\xC3\xA9st", AddressError::BadHost},
      {"2001:db8::g", AddressError::BadHost},
      {"[host]:5000", AddressError::BadHost},
      {"[]", AddressError::BadHost},
      {"[::1", AddressError::UnclosedBracket},
      {"[::1]5000", AddressError::AfterBracket},
      {"[::1] :5000", AddressError::AfterBracket},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.typed + "'");
    const AddressReading reading = ParseFriendAddress(c.typed);
    EXPECT_EQ(reading.error, c.error) << Describe(reading.error);
    // A refused text must carry no address at all, and the row's default host and port are not
    // compared.
    if (c.error != AddressError::None) {
      EXPECT_FALSE(reading.address.has_value());
      continue;
    }
    // A failed ASSERT leaves the test, so the optional is not dereferenced when empty; the rows
    // after it are then not run.
    ASSERT_TRUE(reading.address.has_value());
    EXPECT_EQ(reading.address->host, c.host);
    EXPECT_EQ(reading.address->port, c.port);
    EXPECT_EQ(reading.address->ipv6, c.ipv6);
    EXPECT_EQ(ShownAddress(*reading.address), c.shown);
    // What the field keeps reads back as the same address.
    EXPECT_EQ(ParseFriendAddress(ShownAddress(*reading.address)).address, reading.address);
  }
}

// Spaces around the number are dropped, but signs and exponents are refused. The value 65536 would
// wrap to 0 in a std::uint16_t, so the range has to be judged before narrowing.
TEST(FriendAddressTest, APortAloneIsOneTo65535) {
  const struct {
    const char* typed;
    std::uint16_t port;
    AddressError error;
  } cases[] = {
      {"47207", 47207, AddressError::None},   {" 1 ", 1, AddressError::None},
      {"65535", 65535, AddressError::None},   {"", 0, AddressError::Empty},
      {"0", 0, AddressError::PortOutOfRange}, {"65536", 0, AddressError::PortOutOfRange},
      {"4e3", 0, AddressError::NotAPort},     {"+80", 0, AddressError::NotAPort},
  };
  for (const auto& c : cases) {
    const PortReading reading = ParsePort(c.typed);
    EXPECT_EQ(reading.error, c.error) << c.typed;
    // Checked for refused texts too: their port must read 0, which is itself no valid port.
    EXPECT_EQ(reading.port, c.port) << c.typed;
  }
}

// A repeated address moves to the front and its old entry goes before the list is cut to five.
// Adding "e" to a full list ending in "e" therefore loses nothing, while adding "f" pushes "e"
// out.
TEST(FriendAddressTest, RecentAddressesAreNewestFirstOnceEachAndAtMostFive) {
  using List = std::vector<std::string>;
  const struct {
    List before;
    const char* added;
    List after;
  } cases[] = {
      {{}, "a", {"a"}},
      {{"a", "b"}, "c", {"c", "a", "b"}},
      {{"a", "b", "c"}, "b", {"b", "a", "c"}},
      {{"a", "b", "c", "d", "e"}, "f", {"f", "a", "b", "c", "d"}},
      {{"a", "b", "c", "d", "e"}, "e", {"e", "a", "b", "c", "d"}},
      {{"a", "b", "c", "d", "e"}, "a", {"a", "b", "c", "d", "e"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WithRecentAddress(c.before, c.added), c.after) << c.added;
}

// Twenty characters pass and twenty-one do not. Spaces may surround a name but not be all of it,
// and "Zo\xC3\xAB" is refused for its non-ASCII bytes, being only four bytes long.
TEST(FriendAddressTest, TheNameRuleIsTheWires) {
  for (const char* name : {"A", "Mika", "Zoe 2", " x ", "12345678901234567890", "~!@#$%^&*()"}) {
    EXPECT_TRUE(IsFriendName(name)) << name;
    EXPECT_EQ(IsFriendName(name), net::IsPlayerName(name));
  }
  for (const char* name : {"", "   ", "123456789012345678901", "tab\there", "Zo\xC3\xAB"}) {
    EXPECT_FALSE(IsFriendName(name)) << name;
    EXPECT_EQ(IsFriendName(name), net::IsPlayerName(name));
  }
}

}  // namespace
}  // namespace skorvane::ui

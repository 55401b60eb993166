/*
 * Connects real link ends over localhost in one process and checks what each reports when its peer
 * joins, sends, leaves or breaks the rules. Events come out only by polling, so a test that
 * connects names a condition and the helpers poll the ends in turn, appending to each side's event
 * list, until it holds or the deadline passes. A host has to exist first, since its guests need
 * the port it was given. The lists keep what was seen, so a host reused for case after case needs
 * its list cleared in between. Raw ENet plays the guest where a link would not send the bytes
 * needed.
 */
#include "net/enet_link.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skorvane::net {
namespace {

using Clock = std::chrono::steady_clock;
// Every wait polls until its condition holds or this much time has passed;
// on a loaded machine localhost still answers in milliseconds.
constexpr auto Deadline = std::chrono::seconds(20);

Hello HelloOf(const std::string& name) { return Hello{"1.4.0-1", 2, 0xFEED'F00Du, name}; }

struct Side {
  std::unique_ptr<EnetLink> link;
  std::vector<LinkEvent> events;
  // Looks through everything since the list was last cleared: a side that joined and then left
  // still saw Joined. The link's own Joined tells the present state.
  bool Saw(LinkEvent::Kind kind) const {
    for (const LinkEvent& e : events) {
      if (e.kind == kind) return true;
    }
    return false;
  }
  // The pointer goes into the vector, so the next poll, which may grow it, can leave it dangling.
  // Null means that no such event came.
  const LinkEvent* First(LinkEvent::Kind kind) const {
    for (const LinkEvent& e : events) {
      if (e.kind == kind) return &e;
    }
    return nullptr;
  }
};

// Polls every side until `done` holds; `each_round` runs between rounds (a
// resend, as the link's users resend what is unreliable).
bool PollUntil(
    const std::vector<Side*>& sides, const std::function<bool()>& done,
    const std::function<void()>& eachRound = [] {}) {
  const auto until = Clock::now() + Deadline;
  while (Clock::now() < until) {
    if (done()) return true;
    eachRound();
    for (Side* side : sides) {
      while (auto event = side->link->Poll(1)) side->events.push_back(std::move(*event));
    }
  }
  // The last round may have brought the awaited event just as time ran out.
  return done();
}

Side Host(const Hello& hello = HelloOf("Host")) {
  std::string error;
  // Port 0 lets the system choose a free port, so test programs running side by side do not
  // collide; Port then tells the guests where to go.
  Side side{EnetLink::Listen(hello, 0, error), {}};
  EXPECT_NE(side.link, nullptr) << error;
  if (side.link) {
    EXPECT_NE(side.link->Port(), 0) << "the port picked was not read back";
  }
  return side;
}

Side Guest(std::uint16_t port, const Hello& hello = HelloOf("Guest")) {
  std::string error;
  Side side{EnetLink::Connect(hello, "127.0.0.1", port, error), {}};
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
  // return a Side. The caller therefore asserts the link itself.
  EXPECT_NE(side.link, nullptr) << error;
  return side;
}

TEST(EnetLinkTest, HostAndGuestShakeHandsAndTradeMessagesBothWays) {
  Side host = Host();
  ASSERT_TRUE(host.link);
  Side guest = Guest(host.link->Port());
  ASSERT_TRUE(guest.link);
  ASSERT_TRUE(PollUntil({&host, &guest}, [&] {
    return host.Saw(LinkEvent::Kind::Joined) && guest.Saw(LinkEvent::Kind::Joined);
  }));
  EXPECT_EQ(host.First(LinkEvent::Kind::Joined)->hello.name, "Guest");
  EXPECT_EQ(guest.First(LinkEvent::Kind::Joined)->hello.name, "Host");
  EXPECT_TRUE(host.link->Joined());
  EXPECT_TRUE(guest.link->Joined());

  // Reliable one way, unreliable (resent until it lands) the other.
  PointerMove move;
  move.x = 100;
  move.y = 30;
  // Covers two ticks from 3 on, the first with two inputs and the second with none, so that an
  // empty tick has to survive the trip as well.
  const Message inputs = TickInputs{3, {{move, StartCommand{}}, {}}};
  const Message digests = StateDigests{0, {11, 22}};
  ASSERT_TRUE(host.link->Send(digests));
  auto received = [](const Side& side, const Message& message) {
    for (const LinkEvent& e : side.events) {
      if (e.kind == LinkEvent::Kind::Received && e.message == message) return true;
    }
    return false;
  };
  // The digests went once, on the reliable channel. The inputs may be lost, so they are sent again
  // before each round until the host has them.
  ASSERT_TRUE(PollUntil(
      {&host, &guest}, [&] { return received(guest, digests) && received(host, inputs); },
      [&] { guest.link->Send(inputs); }));
  EXPECT_FALSE(host.Saw(LinkEvent::Kind::Malformed));
  EXPECT_FALSE(guest.Saw(LinkEvent::Kind::Malformed));
  EXPECT_GT(host.link->Counts().bytesIn, 0U);
}

TEST(EnetLinkTest, TheGuestLeavingIsSeenOnBothSides) {
  Side host = Host();
  ASSERT_TRUE(host.link);
  Side guest = Guest(host.link->Port());
  ASSERT_TRUE(guest.link);
  ASSERT_TRUE(
      PollUntil({&host, &guest}, [&] { return host.link->Joined() && guest.link->Joined(); }));
  guest.link->Leave();
  ASSERT_TRUE(PollUntil({&host, &guest}, [&] {
    return host.Saw(LinkEvent::Kind::Left) && guest.Saw(LinkEvent::Kind::Left);
  }));
  EXPECT_FALSE(host.link->Joined());
  EXPECT_FALSE(host.link->Send(Bye{})) << "sent to a peer that left";
  EXPECT_FALSE(host.Saw(LinkEvent::Kind::Received)) << "the bye is the link's own";
}

TEST(EnetLinkTest, AGuestGoneWithoutABye) {
  Side host = Host();
  ASSERT_TRUE(host.link);
  Side guest = Guest(host.link->Port());
  ASSERT_TRUE(guest.link);
  ASSERT_TRUE(
      PollUntil({&host, &guest}, [&] { return host.link->Joined() && guest.link->Joined(); }));
  // Destroys the link without calling Leave. From here the guest must stay out of the poll list,
  // since its pointer is null, and the host has to report the loss within the deadline.
  guest.link.reset();
  ASSERT_TRUE(PollUntil({&host}, [&] { return host.Saw(LinkEvent::Kind::Left); }));
}

TEST(EnetLinkTest, ASecondGuestIsToldTheHostIsBusyAndTheFirstPlaysOn) {
  Side host = Host();
  ASSERT_TRUE(host.link);
  Side first = Guest(host.link->Port(), HelloOf("First"));
  ASSERT_TRUE(first.link);
  ASSERT_TRUE(
      PollUntil({&host, &first}, [&] { return host.link->Joined() && first.link->Joined(); }));
  Side second = Guest(host.link->Port(), HelloOf("Second"));
  ASSERT_TRUE(second.link);
  ASSERT_TRUE(PollUntil({&host, &first, &second}, [&] {
    return second.Saw(LinkEvent::Kind::Refused) && second.Saw(LinkEvent::Kind::Left);
  }));
  const LinkEvent* refused = second.First(LinkEvent::Kind::Refused);
  Refusal busy;
  busy.busy = true;
  EXPECT_EQ(refused->refusal, busy);
  EXPECT_FALSE(refused->byUs);
  EXPECT_FALSE(second.Saw(LinkEvent::Kind::Joined));
  EXPECT_EQ(host.link->Counts().guestsRefused, 1U);
  // The host's own guest is untouched.
  const Message digests = StateDigests{5, {55}};
  ASSERT_TRUE(first.link->Send(digests));
  ASSERT_TRUE(PollUntil({&host, &first}, [&] {
    for (const LinkEvent& e : host.events) {
      if (e.kind == LinkEvent::Kind::Received && e.message == digests) return true;
    }
    return false;
  }));
  EXPECT_TRUE(host.link->Joined());
  EXPECT_FALSE(host.Saw(LinkEvent::Kind::Left));
  EXPECT_EQ(host.First(LinkEvent::Kind::Joined)->hello.name, "First");
}

// Each side compares the other's hello with its own: both say what differs,
// neither joins.
TEST(EnetLinkTest, HellosThatDifferEndTheConnectionSayingWhat) {
  struct Case {
    const char* name;
    Hello guest;
    Refusal expected;
  };
  Hello version = HelloOf("Guest");
  version.programVersion = "1.5.0-1";
  Hello format = HelloOf("Guest");
  format.replayFormat = 3;
  Hello rules = HelloOf("Guest");
  rules.rulesDigest = 1;
  // Copied after version was changed, so it already differs there and needs two more changes to
  // differ in all three.
  Hello all = version;
  all.replayFormat = 3;
  all.rulesDigest = 1;
  const Case cases[] = {
      {"programVersion", version, Refusal{true, false, false, false, false}},
      {"replayFormat", format, Refusal{false, true, false, false, false}},
      {"rules", rules, Refusal{false, false, true, false, false}},
      {"all_three", all, Refusal{true, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side host = Host();
    ASSERT_TRUE(host.link);
    Side guest = Guest(host.link->Port(), c.guest);
    ASSERT_TRUE(guest.link);
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] {
      return host.Saw(LinkEvent::Kind::Left) && guest.Saw(LinkEvent::Kind::Left);
    }));
    // Both sides get the same expected flags: a flag says that a field differs, not whose value is
    // off.
    for (const Side* side : {&host, &guest}) {
      const LinkEvent* refused = side->First(LinkEvent::Kind::Refused);
      ASSERT_NE(refused, nullptr);
      EXPECT_EQ(refused->refusal, c.expected);
      EXPECT_FALSE(side->Saw(LinkEvent::Kind::Joined));
    }
  }
}

TEST(EnetLinkTest, ANameThatBreaksTheRulesIsRefusedBeforeAnythingIsSent) {
  std::string error;
  EXPECT_EQ(EnetLink::Listen(HelloOf(std::string(21, 'n')), 0, error), nullptr);
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_EQ(EnetLink::Connect(HelloOf("a\nb"), "127.0.0.1", DefaultPort, error), nullptr);
  EXPECT_FALSE(error.empty());
}

// A peer that is no Skorvane!: raw ENet sending what it likes.
class RawPeer {
 public:
  // enet_host_connect only starts the connection; it is finished by later calls of Poll, so a test
  // waits for connected before it sends.
  explicit RawPeer(std::uint16_t port) {
    host_ = enet_host_create(nullptr, 1, LinkChannelCount, 0, 0);
    ENetAddress to{};
    enet_address_set_host(&to, "127.0.0.1");
    to.port = port;
    peer_ = enet_host_connect(host_, &to, LinkChannelCount, 0);
  }
  // Drops the connection without telling the host, as enet_host_destroy sends no disconnect.
  ~RawPeer() { enet_host_destroy(host_); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;
  void Send(const std::vector<std::uint8_t>& bytes, LinkChannel channel = LinkChannel::Reliable) {
    enet_peer_send(peer_, static_cast<enet_uint8>(channel),
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }
  void Poll() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 1) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        Message message;
        if (Decode(std::span(event.packet->data, event.packet->dataLength), message) ==
            WireError::None) {
          received.push_back(message);
        }
        // A received packet belongs to the receiver and has to be freed here, whether or not it
        // decoded.
        enet_packet_destroy(event.packet);
      }
    }
  }
  bool connected = false, disconnected = false;
  std::vector<Message> received;

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
};

// PollUntil for one link and one raw peer: both need servicing in turn, since ENet's handshake and
// acknowledgements move only when a host is serviced.
bool PollWithRaw(Side& host, RawPeer& raw, const std::function<bool()>& done) {
  const auto until = Clock::now() + Deadline;
  while (Clock::now() < until) {
    if (done()) return true;
    raw.Poll();
    while (auto event = host.link->Poll(1)) host.events.push_back(std::move(*event));
  }
  return done();
}

// A hostile peer ends its own connection and nothing more: the host reports
// why, cuts it off (one that says nothing, or sends what ENet itself drops
// as too large, once its time for a hello is up), stays up and takes the
// next guest.
TEST(EnetLinkTest, AHostilePeerIsCutOffAndTheHostTakesTheNextGuest) {
  // Its name ends in a control character. The bytes are written out because a link refuses such a
  // name before sending anything.
  std::vector<std::uint8_t> badNameHello{WireVersion, 1, 3, '1', '.', '0', 2, 0, 0,   0,   0,
                                         0,           0, 0, 0,   0,   0,   0, 2, 'a', 0x1B};
  struct Case {
    const char* name;
    // Separates an empty packet, which is Truncated, from sending nothing at all; both have no
    // bytes.
    bool sends;
    std::vector<std::uint8_t> bytes;
    bool malformed;
    WireError error;
    bool toldName;
  };
  // The packet {WireVersion, 6} gets past the version check and is turned down for its kind
  // instead, unlike the garbage above it.
  const Case cases[] = {
      {"garbage", true, {0xDE, 0xAD, 0xBE, 0xEF}, true, WireError::WrongVersion, false},
      {"empty", true, {}, true, WireError::Truncated, false},
      {"oversized", true, std::vector<std::uint8_t>(MaxMessageBytes + 1, 1), false, WireError::None,
       false},
      {"far_oversized", true, std::vector<std::uint8_t>(100'000, 1), false, WireError::None, false},
      {"inputs_before_the_hello", true, {WireVersion, 6}, true, WireError::UnknownKind, false},
      {"hello_with_a_bad_name", true, badNameHello, true, WireError::BadName, true},
      {"silent", false, {}, false, WireError::None, false},
  };
  LinkLimits limits;
  // The silent and oversized cases wait this long before the host cuts them off, so a short limit
  // keeps the test quick.
  limits.handshakeMs = 300;
  std::string error;
  Side host{EnetLink::Listen(HelloOf("Host"), 0, error, limits), {}};
  ASSERT_TRUE(host.link) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A Left kept from the previous case would end the wait below before this peer had done
    // anything.
    host.events.clear();
    RawPeer raw(host.link->Port());
    ASSERT_TRUE(PollWithRaw(host, raw, [&] { return raw.connected; }));
    if (c.sends) raw.Send(c.bytes);
    // The host can report Left before the raw peer has read the refusal, so that case waits for
    // both.
    ASSERT_TRUE(PollWithRaw(host, raw, [&] {
      return host.Saw(LinkEvent::Kind::Left) && (!c.toldName || !raw.received.empty());
    }));
    const LinkEvent* malformed = host.First(LinkEvent::Kind::Malformed);
    ASSERT_EQ(malformed != nullptr, c.malformed);
    if (malformed != nullptr) {
      EXPECT_EQ(malformed->error, c.error);
    }
    if (c.toldName) {
      Refusal name;
      name.name = true;
      bool told = false;
      for (const Message& m : raw.received) told = told || m == Message{name};
      EXPECT_TRUE(told) << "the peer was not told its name was refused";
    }
    EXPECT_FALSE(host.Saw(LinkEvent::Kind::Joined));
    EXPECT_FALSE(host.Saw(LinkEvent::Kind::Received));
  }
  host.events.clear();
  // The same host joins a proper guest, which shows that the peers cut off no longer take up its
  // one place.
  Side guest = Guest(host.link->Port());
  ASSERT_TRUE(guest.link);
  ASSERT_TRUE(
      PollUntil({&host, &guest}, [&] { return host.link->Joined() && guest.link->Joined(); }));
}

// ENet keeps order within each channel by itself, so a lost reliable message does not hold up
// inputs on the other.
TEST(EnetLinkTest, InputsAndAcksTravelUnreliablyTheRestReliably) {
  EXPECT_EQ(ChannelFor(TickInputs{}), LinkChannel::Inputs);
  EXPECT_EQ(ChannelFor(Ack{}), LinkChannel::Inputs);
  for (const Message& m :
       {Message{HelloOf("a")}, Message{Refusal{}}, Message{StateDigests{}}, Message{Bye{}}}) {
    EXPECT_EQ(ChannelFor(m), LinkChannel::Reliable);
  }
}

}  // namespace
}  // namespace skorvane::net

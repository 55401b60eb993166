// Game > Play a Friend: the dialog's states (choosing, hosting, connecting,
// joined), what bad input says, every way joining can fail with its message
// (against real links on this machine that refuse for each reason), a host
// and a guest dialog joining each other over localhost, and the menu item
// that opens it from the main window while no match is in progress.

#include <gtest/gtest.h>

#include <enet/enet.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/match_input.h"
#include "net/enet_link.h"
#include "net/local_hello.h"
#include "net/wire.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/friend_dialog.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ProcessUntil;
using testing::ShellHarness;

// The joining failures add this to the dialog's own answer timeout, so the wait outlasts the
// dialog: the silent port's 300 ms makes a limit of 8300 ms.
constexpr int WaitMs = 8000;  // a guard against a hang; the links answer in milliseconds

// A port no one listens on now: one the system chose, let go at once.
std::uint16_t FreePort() {
  // Listening on port 0 lets the system pick the number. It is read before `probe` goes out of
  // scope, and the socket closes only as the function returns. A return of 0 means no port could
  // be had, so callers assert on it before using it.
  std::string error;
  const auto probe = net::EnetLink::Listen(net::LocalHello("Probe"), 0, error);
  return probe != nullptr ? probe->Port() : 0;
}

// Runs the event loop, polling `peers` too, until `done` holds.
bool RunUntil(const std::function<bool()>& done, const std::vector<net::EnetLink*>& peers,
              int limitMs = WaitMs) {
  // Each turn drains every peer before asking `done`, so the condition sees what the latest
  // packets changed. The peers' events are thrown away here: a test that needs to look at them
  // must poll the link itself.
  return ProcessUntil(
      [&] {
        for (net::EnetLink* peer : peers) {
          while (peer->Poll(0)) {
          }
        }
        return done();
      },
      limitMs);
}

// A host of ENet's own that answers every guest with one packet of `bytes`
// and lets it go: what a game that refuses our name, or speaks another wire
// format, would do.
class RawHost {
 public:
  // Pairs `enet_initialize` with the `enet_deinitialize` in the destructor. If no host can be made
  // or its address cannot be read, `port_` stays 0 and the object is still usable, only silent;
  // `RawHostSending` asserts on that 0.
  explicit RawHost(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    enet_initialize();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    // Port 0 asks the system for a free port, so the real number has to be read back from the
    // bound socket below.
    address.port = 0;
    // Room for one peer, with the same channel count as the game's links so that the reliable
    // channel exists on both ends; the two zeros leave the bandwidth unlimited.
    host_ = enet_host_create(&address, 1, net::LinkChannelCount, 0, 0);
    ENetAddress bound{};
    if (host_ != nullptr && enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  }
  ~RawHost() {
    // The host goes before ENet itself is shut down, since destroying it still uses the library's
    // sockets.
    if (host_ != nullptr) enet_host_destroy(host_);
    enet_deinitialize();
  }
  // The class owns a raw host pointer; a copy would destroy the same host twice.
  RawHost(const RawHost&) = delete;
  RawHost& operator=(const RawHost&) = delete;

  std::uint16_t Port() const { return port_; }
  // Handles whatever has arrived and returns at once, because the service timeout is 0. It has to
  // be called again and again while the other side waits, or neither the connection nor the answer
  // makes progress.
  void Serve() {
    ENetEvent event;
    while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        ENetPacket* packet =
            enet_packet_create(bytes_.data(), bytes_.size(), ENET_PACKET_FLAG_RELIABLE);
        // A packet that is queued belongs to ENet from here on, so it is not destroyed in this
        // branch.
        enet_peer_send(event.peer, static_cast<enet_uint8>(net::LinkChannel::Reliable), packet);
        // Lets go only after the queued packet has gone out. A plain disconnect would empty the
        // outgoing queue, and the guest would see a lost connection instead of the answer.
        enet_peer_disconnect_later(event.peer, 0);
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        // A received packet belongs to the receiver. Its content does not matter here, but it must
        // be freed.
        enet_packet_destroy(event.packet);
      }
    }
  }

 private:
  std::vector<std::uint8_t> bytes_;
  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
};

// A message that fails to encode marks the test as failed but does not stop it; whatever bytes
// there are still come back.
std::vector<std::uint8_t> Encoded(const net::Message& message) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(net::Encode(message, bytes), net::WireError::None);
  return bytes;
}

FriendDialogOptions Named(const std::string& name) {
  FriendDialogOptions options;
  options.name = name;
  return options;
}

TEST(FriendDialogTest, OpensChoosingWithTheKeptNameTheUsualPortAndTheRecentAddresses) {
  FriendDialogOptions options = Named("Mika");
  options.recentAddresses = {"10.0.0.2", "box:5000"};
  FriendDialog dialog(nullptr, options);
  EXPECT_EQ(dialog.CurrentState(), FriendDialog::State::Choosing);
  EXPECT_EQ(dialog.NameField().text(), QStringLiteral("Mika"));
  EXPECT_EQ(dialog.NameField().maxLength(), 20);
  // No option above sets a port, so this is the dialog's own default.
  EXPECT_EQ(dialog.PortField().text(), QStringLiteral("47207"));
  ASSERT_EQ(dialog.AddressField().count(), 2);
  EXPECT_EQ(dialog.AddressField().itemText(0), QStringLiteral("10.0.0.2"));
  EXPECT_EQ(dialog.AddressField().itemText(1), QStringLiteral("box:5000"));
  EXPECT_TRUE(dialog.AddressField().isEditable());
  EXPECT_TRUE(dialog.MachineAddresses().textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
  // What it lists is this machine's reachable addresses, never a loopback one.
  for (const QString& address : ReachableAddresses()) {
    // On a machine with no reachable address the loop has nothing to go through, and the test
    // still passes.
    EXPECT_TRUE(dialog.MachineAddresses().text().contains(address)) << address.toStdString();
    EXPECT_FALSE(address.startsWith(QStringLiteral("127."))) << address.toStdString();
  }
  // The dialog is never shown, so `isVisible()` would be false for both buttons. `isVisibleTo`
  // asks whether a button would appear if the dialog were.
  EXPECT_FALSE(dialog.CancelButton().isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.CloseButton().isVisibleTo(&dialog));
}

// Each row has one thing wrong and the rest valid, so the message can only come from that field.
// The ports 0 and 65536 sit just outside the range 1 to 65535. A complete IPv6 address gets a
// message of its own, while an unclosed bracket is reported as bad writing.
TEST(FriendDialogTest, BadInputIsSaidWhereItStandsAndStartsNothing) {
  const struct {
    const char* name;
    const char* port;     // for Host; null: Connect
    const char* address;  // for Connect
    QString message;
  } cases[] = {
      {"", "47207", nullptr, FriendNameMessage()},
      {"   ", "47207", nullptr, FriendNameMessage()},
      {"Zo\xC3\xAB", nullptr, "10.0.0.2", FriendNameMessage()},
      {"Mika", "0", nullptr, FriendPortMessage()},
      {"Mika", "65536", nullptr, FriendPortMessage()},
      {"Mika", "port", nullptr, FriendPortMessage()},
      {"Mika", "", nullptr, FriendPortMessage()},
      {"Mika", nullptr, "  ", FriendAddressMessage(AddressError::Empty)},
      {"Mika", nullptr, "box:http", FriendAddressMessage(AddressError::NotAPort)},
      {"Mika", nullptr, "box:0", FriendAddressMessage(AddressError::PortOutOfRange)},
      {"Mika", nullptr, "my box", FriendAddressMessage(AddressError::BadHost)},
      {"Mika", nullptr, "[::1", FriendAddressMessage(AddressError::UnclosedBracket)},
      {"Mika", nullptr, "[::1]:6000", FriendIpv6Message()},
      {"Mika", nullptr, "::1", FriendIpv6Message()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + (c.port ? c.port : c.address));
    // Both callbacks write to this one list, so a single check for emptiness covers the name and
    // the addresses.
    std::vector<std::string> kept;
    FriendDialogOptions options = Named(c.name);
    options.nameChosen = [&kept](const std::string& name) { kept.push_back(name); };
    options.addressesChosen = [&kept](const std::vector<std::string>&) { kept.push_back("list"); };
    FriendDialog dialog(nullptr, options);
    if (c.port != nullptr) {
      dialog.PortField().setText(QString::fromUtf8(c.port));
      dialog.HostButton().click();
    } else {
      // `setEditText` changes only the typed text and adds no entry to the list, as a player's
      // typing would.
      dialog.AddressField().setEditText(QString::fromUtf8(c.address));
      dialog.ConnectButton().click();
    }
    EXPECT_EQ(dialog.Status().text(), c.message);
    EXPECT_EQ(dialog.CurrentState(), FriendDialog::State::Choosing);
    EXPECT_TRUE(dialog.NameField().isEnabled());
    // Nothing is kept from a refused try: not a bad name, not a bad address.
    EXPECT_TRUE(kept.empty());
    // What was typed stays for mending.
    if (c.address != nullptr) {
      EXPECT_EQ(dialog.AddressField().currentText(), QString::fromUtf8(c.address));
    }
  }
}

TEST(FriendDialogTest, HostingWaitsTurnsAwayAnotherVersionAndCancelLetsThePortGo) {
  // A known number rather than 0, because the end of the test listens on the same port again.
  const std::uint16_t port = FreePort();
  ASSERT_NE(port, 0);
  std::vector<std::string> names;
  FriendDialogOptions options = Named("Mika");
  options.nameChosen = [&names](const std::string& name) { names.push_back(name); };
  FriendDialog dialog(nullptr, options);
  dialog.PortField().setText(QString::number(port));
  dialog.HostButton().click();
  ASSERT_EQ(dialog.CurrentState(), FriendDialog::State::Hosting)
      << dialog.Status().text().toStdString();
  EXPECT_EQ(dialog.HostedPort(), port);
  EXPECT_EQ(dialog.Status().text(), WaitingMessage(port));
  EXPECT_EQ(names, std::vector<std::string>{"Mika"});
  // Hosting locks the name and both boxes and puts Cancel in the place of Close; cancelling below
  // has to undo this.
  EXPECT_FALSE(dialog.NameField().isEnabled());
  EXPECT_FALSE(dialog.findChild<QGroupBox*>(QStringLiteral("hostBox"))->isEnabled());
  EXPECT_FALSE(dialog.findChild<QGroupBox*>(QStringLiteral("joinBox"))->isEnabled());
  EXPECT_TRUE(dialog.CancelButton().isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.CloseButton().isVisibleTo(&dialog));

  // A guest of another version is turned away; the host goes on waiting.
  net::Hello other = net::LocalHello("Other");
  // Only the program version differs, so the refusal expected below has just that flag set.
  other.programVersion = "0.0.0-other";
  std::string error;
  // Getting a link here means only that the attempt has begun. The refusal arrives later, while
  // the loop below polls.
  auto guest = net::EnetLink::Connect(other, "127.0.0.1", port, error);
  ASSERT_NE(guest, nullptr) << error;
  net::Refusal version;
  version.programVersion = true;
  const QString turnedAway = TurnedAwayMessage(RefusalMessage(version), port);
  std::vector<net::LinkEvent> seen;
  // The test polls only the guest. The dialog's end has to move along by itself from the event
  // loop, as it does in the real window.
  ASSERT_TRUE(ProcessUntil(
      [&] {
        while (auto event = guest->Poll(0)) seen.push_back(*event);
        return dialog.Status().text() == turnedAway;
      },
      WaitMs))
      << dialog.Status().text().toStdString();
  EXPECT_EQ(dialog.CurrentState(), FriendDialog::State::Hosting);

  dialog.CancelButton().click();
  EXPECT_EQ(dialog.CurrentState(), FriendDialog::State::Choosing);
  EXPECT_TRUE(dialog.Status().text().isEmpty());
  EXPECT_TRUE(dialog.NameField().isEnabled());
  // The port is free again: the dialog's link is closed.
  auto again = net::EnetLink::Listen(net::LocalHello("Again"), port, error);
  EXPECT_NE(again, nullptr) << error;
}

// Each way joining fails, with the peer that makes it fail.
struct FailureCase {
  const char* name;
  // Makes the peer, says where to connect, and serves it while the dialog waits.
  std::function<void(std::string& address, std::function<void()>& serve)> peer;
  // Given the address because some messages quote it, such as the one for no answer.
  std::function<QString(const std::string& address)> message;
  // Becomes the dialog's `answerTimeoutMs` and also part of the test's own time limit.
  std::uint32_t timeoutMs = 10'000;
};

// Sets one flag through a pointer to member, so the expected text gives one reason:
// `&net::Refusal::rules` yields a refusal with `rules` alone true.
net::Refusal Refusing(bool net::Refusal::*flag) {
  net::Refusal refusal;
  refusal.*flag = true;
  return refusal;
}

// A real host whose hello differs from ours by `change`.
std::function<void(std::string&, std::function<void()>&)> HostWith(
    std::function<void(net::Hello&)> change) {
  return [change = std::move(change)](std::string& address, std::function<void()>& serve) {
    net::Hello theirs = net::LocalHello("Host");
    change(theirs);
    std::string error;
    // Shared because `serve` is a `std::function`, which needs a copyable callable, and a lambda
    // holding a `unique_ptr` is not one. Once this lambda returns, `serve` is what keeps the host
    // alive.
    std::shared_ptr<net::EnetLink> host = net::EnetLink::Listen(theirs, 0, error);
    // A failed assertion leaves only this lambda, not the test. The address then stays empty,
    // which the test checks right after calling `peer`.
    ASSERT_NE(host, nullptr) << error;
    address = "127.0.0.1:" + std::to_string(host->Port());
    serve = [host] {
      while (host->Poll(0)) {
      }
    };
  };
}

std::function<void(std::string&, std::function<void()>&)> RawHostSending(
    std::vector<std::uint8_t> bytes) {
  return [bytes = std::move(bytes)](std::string& address, std::function<void()>& serve) {
    // Made anew on each call and held by `serve`. `RawHost` cannot be copied, so the shared
    // pointer is what lets the lambda be stored.
    auto host = std::make_shared<RawHost>(bytes);
    ASSERT_NE(host->Port(), 0);
    address = "127.0.0.1:" + std::to_string(host->Port());
    serve = [host] { host->Serve(); };
  };
}

TEST(FriendDialogTest, EveryWayJoiningFailsIsSaidAndTheDialogIsReadyAgain) {
  // The first three cases change one field of an otherwise matching hello. Adding 1 or flipping
  // the lowest bit gives a value that differs from ours whatever ours is.
  const FailureCase cases[] = {
      {"another version", HostWith([](net::Hello& h) { h.programVersion = "0.0.0-other"; }),
       [](const std::string&) { return RefusalMessage(Refusing(&net::Refusal::programVersion)); }},
      {"another replay format", HostWith([](net::Hello& h) { h.replayFormat += 1; }),
       [](const std::string&) { return RefusalMessage(Refusing(&net::Refusal::replayFormat)); }},
      {"other rules", HostWith([](net::Hello& h) { h.rulesDigest ^= 1; }),
       [](const std::string&) { return RefusalMessage(Refusing(&net::Refusal::rules)); }},
      {"the host busy",
       [](std::string& address, std::function<void()>& serve) {
         std::string error;
         std::shared_ptr<net::EnetLink> host =
             net::EnetLink::Listen(net::LocalHello("Host"), 0, error);
         ASSERT_NE(host, nullptr) << error;
         // This guest takes the place at the host before the dialog tries.
         std::shared_ptr<net::EnetLink> first =
             net::EnetLink::Connect(net::LocalHello("First"), "127.0.0.1", host->Port(), error);
         ASSERT_NE(first, nullptr) << error;
         // Both ends must have joined before the dialog connects; otherwise the dialog might get
         // the place itself and join.
         ASSERT_TRUE(RunUntil([&] { return host->Joined() && first->Joined(); },
                              {host.get(), first.get()}));
         address = "127.0.0.1:" + std::to_string(host->Port());
         // Captures `first` as well: if it were destroyed here, its place would no longer be held.
         // Both links are served so that their connection stays up while the dialog is being
         // refused.
         serve = [host, first] {
           while (host->Poll(0)) {
           }
           while (first->Poll(0)) {
           }
         };
       },
       [](const std::string&) { return RefusalMessage(Refusing(&net::Refusal::busy)); }},
      {"the name refused", RawHostSending(Encoded(Refusing(&net::Refusal::name))),
       [](const std::string&) { return RefusalMessage(Refusing(&net::Refusal::name)); }},
      {"a packet this game cannot read", RawHostSending({0xEE, 0x01}),
       [](const std::string&) { return MalformedMessage(); }},
      {"no one listening",
       [](std::string& address, std::function<void()>& serve) {
         // The port was in use a moment ago and is now closed, so nothing answers and the dialog
         // runs into its short timeout of 300 ms.
         const std::uint16_t port = FreePort();
         ASSERT_NE(port, 0);
         address = "127.0.0.1:" + std::to_string(port);
         serve = [] {};
       },
       [](const std::string& address) { return NoAnswerMessage(QString::fromStdString(address)); },
       300},
      {"no such host",
       [](std::string& address, std::function<void()>& serve) {
         // The `.invalid` ending is reserved for names that never resolve, so the lookup fails on
         // any network.
         address = "no-such-host.invalid";
         serve = [] {};
       },
       [](const std::string&) { return NoSuchHostMessage(QStringLiteral("no-such-host.invalid")); },
       // The lookup may take a while; a slow one is no answer, said as that.
       20'000},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string address;
    std::function<void()> serve;
    // The peer is already listening before the dialog exists, so the first connection attempt
    // finds it.
    c.peer(address, serve);
    ASSERT_FALSE(address.empty());
    std::vector<std::vector<std::string>> kept;
    FriendDialogOptions options = Named("Guest");
    options.answerTimeoutMs = c.timeoutMs;
    options.addressesChosen = [&kept](const std::vector<std::string>& list) {
      kept.push_back(list);
    };
    bool joined = false;
    options.joined = [&joined] { joined = true; };
    FriendDialog dialog(nullptr, options);
    dialog.AddressField().setEditText(QString::fromStdString(address));
    dialog.ConnectButton().click();
    // Failure is never told from within the click, not even for a host name that does not exist:
    // the dialog first leaves Choosing and comes back through the event loop.
    EXPECT_NE(dialog.CurrentState(), FriendDialog::State::Choosing);
    EXPECT_TRUE(dialog.CancelButton().isVisibleTo(&dialog));
    ASSERT_TRUE(ProcessUntil(
        [&] {
          // Serving inside the condition keeps the peer answering for as long as the dialog waits.
          serve();
          return dialog.CurrentState() == FriendDialog::State::Choosing;
        },
        static_cast<int>(c.timeoutMs) + WaitMs));
    EXPECT_EQ(dialog.Status().text(), c.message(address));
    EXPECT_FALSE(joined);
    // After a failure no half-open link may be left for a caller to pick up.
    EXPECT_EQ(dialog.TakeLink(), nullptr);
    EXPECT_TRUE(dialog.ConnectButton().isEnabled());
    EXPECT_FALSE(dialog.CancelButton().isVisibleTo(&dialog));
    // The address is kept for next time even so: a friend not yet hosting
    // is the usual first failure.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].front(), address);
  }
}

TEST(FriendDialogTest, AHostAndAGuestJoinEachOtherOverLocalhost) {
  int hostJoined = 0, guestJoined = 0;
  FriendDialogOptions hostOptions = Named("Hana");
  hostOptions.joined = [&hostJoined] { ++hostJoined; };
  FriendDialog host(nullptr, hostOptions);
  // Goes past the port field, which would refuse 0, so that the system picks the port;
  // `HostedPort` then gives the real number.
  host.StartHosting(0);
  ASSERT_EQ(host.CurrentState(), FriendDialog::State::Hosting)
      << host.Status().text().toStdString();
  const std::uint16_t port = host.HostedPort();
  ASSERT_NE(port, 0);

  std::vector<std::string> addresses;
  FriendDialogOptions guestOptions = Named("Kai");
  guestOptions.recentAddresses = {"10.0.0.9", "box"};
  guestOptions.joined = [&guestJoined] { ++guestJoined; };
  guestOptions.addressesChosen = [&addresses](const std::vector<std::string>& list) {
    addresses = list;
  };
  FriendDialog guest(nullptr, guestOptions);
  // The spaces are there on purpose: the dialog has to trim them, so the status, the kept list and
  // the combo box all show `shown`.
  const std::string address = " 127.0.0.1:" + std::to_string(port) + " ";
  guest.AddressField().setEditText(QString::fromStdString(address));
  guest.ConnectButton().click();
  const QString shown = QStringLiteral("127.0.0.1:%1").arg(port);
  EXPECT_EQ(guest.Status().text(), ConnectingMessage(shown));
  // Each side's link is taken the moment it joins, and served from then on,
  // as the match would.
  std::unique_ptr<net::EnetLink> hostLink, guestLink;
  std::vector<net::LinkEvent> early;
  // Takes the link once the dialog says Joined, then drains it on every later call. Returns true
  // from the moment this side has its link, and any event that still comes out lands in `early`.
  const auto serve = [&early](FriendDialog& dialog, std::unique_ptr<net::EnetLink>& link) {
    if (link == nullptr && dialog.CurrentState() == FriendDialog::State::Joined)
      link = dialog.TakeLink();
    if (link == nullptr) return false;
    while (auto event = link->Poll(0)) early.push_back(*event);
    return true;
  };
  ASSERT_TRUE(ProcessUntil(
      [&] {
        // Two named results rather than one `&&` over the calls, which would skip the guest for as
        // long as the host is not in.
        const bool hostIn = serve(host, hostLink);
        const bool guestIn = serve(guest, guestLink);
        return hostIn && guestIn;
      },
      WaitMs))
      << host.Status().text().toStdString() << " / " << guest.Status().text().toStdString();
  EXPECT_EQ(hostJoined, 1);
  EXPECT_EQ(guestJoined, 1);
  EXPECT_EQ(host.Side(), FriendSide::Host);
  EXPECT_EQ(guest.Side(), FriendSide::Guest);
  EXPECT_EQ(host.FriendHello().name, "Kai");
  EXPECT_EQ(guest.FriendHello().name, "Hana");
  // Compares the whole hello, not only the name: what the guest sent arrives unchanged.
  EXPECT_EQ(host.FriendHello(), net::LocalHello("Kai"));
  EXPECT_EQ(host.Status().text(), JoinedMessage(QStringLiteral("Kai")));
  EXPECT_EQ(guest.Status().text(), JoinedMessage(QStringLiteral("Hana")));
  // The new address goes to the front, trimmed, and the older ones follow in their order.
  EXPECT_EQ(addresses, (std::vector<std::string>{shown.toStdString(), "10.0.0.9", "box"}));
  EXPECT_EQ(guest.AddressField().itemText(0), shown);

  // The links are handed over joined, once, and carry the match's messages.
  EXPECT_TRUE(early.empty());
  // Taking the link moves it out of the dialog, so a second call finds nothing.
  EXPECT_EQ(host.TakeLink(), nullptr);
  ASSERT_NE(hostLink, nullptr);
  ASSERT_NE(guestLink, nullptr);
  EXPECT_TRUE(hostLink->Joined());
  EXPECT_TRUE(guestLink->Joined());
  // The tick 7 is only a value to recognise at the other end.
  ASSERT_TRUE(hostLink->Send(net::Ack{.throughTick = 7}));
  std::optional<net::LinkEvent> got;
  ASSERT_TRUE(ProcessUntil(
      [&] {
        // Keeps the first event that arrives and stops there, so the checks below look at that
        // one.
        got = guestLink->Poll(0);
        return got.has_value();
      },
      WaitMs));
  EXPECT_EQ(got->kind, net::LinkEvent::Kind::Received);
  EXPECT_EQ(got->message, net::Message(net::Ack{.throughTick = 7}));
}

TEST(FriendDialogTest, ClosingWhileConnectingLetsTheLinkGo) {
  const std::uint16_t port = FreePort();
  ASSERT_NE(port, 0);
  FriendDialog dialog(nullptr, Named("Kai"));
  dialog.AddressField().setEditText(QStringLiteral("127.0.0.1:%1").arg(port));
  dialog.ConnectButton().click();
  // Waits for Connecting instead of expecting it straight after the click, since the dialog may
  // pass through another state first. With no one listening, it then stays there long enough to be
  // closed.
  ASSERT_TRUE(ProcessUntil([&] { return dialog.CurrentState() == FriendDialog::State::Connecting; },
                           WaitMs));
  // What Qt calls for Escape on a dialog; here it must drop the attempt and go back to Choosing.
  dialog.reject();
  EXPECT_EQ(dialog.CurrentState(), FriendDialog::State::Choosing);
  EXPECT_EQ(dialog.TakeLink(), nullptr);
}

// The main window's Game > Play a Friend.
class PlayFriendTest : public ::testing::Test {
 protected:
  PlayFriendTest() : game_(shell_.Open()) {}
  // Ends the match a test started while the shell still exists; the members are destroyed only
  // after this body.
  ~PlayFriendTest() override { game_.Match().ResetMatch(); }

  // Declared before `game_`, because members are built in this order and `game_` refers to what
  // `shell_` opens.
  ShellHarness shell_;
  GameShell& game_;
};

TEST_F(PlayFriendTest, TheItemIsOfferedOnlyWhileNoMatchIsInProgress) {
  auto* menu = game_.Window().findChild<QMenu*>(QStringLiteral("gameMenu"));
  ASSERT_NE(menu, nullptr);
  QAction& item = ActionNamed(game_, "playFriendAction");
  EXPECT_EQ(item.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  // Sent by hand so that whatever refreshes the items on opening runs without a menu on the
  // screen. The item's state is read only after it.
  emit menu->aboutToShow();
  EXPECT_TRUE(item.isEnabled());
  emit menu->aboutToHide();
  game_.Inputs().Apply(StartCommand{});
  // Without a match really in progress, the checks below would prove nothing.
  ASSERT_NE(game_.Match().State().PlayState, PlayStatus::Idle);
  emit menu->aboutToShow();
  EXPECT_FALSE(item.isEnabled());
  emit menu->aboutToHide();
  // Ctrl+N with the menu closed opens nothing over a match.
  ModalScript script;
  item.trigger();
  QApplication::processEvents();
  // Calls the shell directly, past the menu item, so the refusal has to hold even when the item's
  // enabled state plays no part. The script would have recorded a dialog from either way.
  game_.PlayFriend();
  EXPECT_TRUE(script.Seen().empty());
}

}  // namespace
}  // namespace skorvane::ui

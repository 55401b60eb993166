/*
 * Runs a two-player connection over ENet and turns its traffic into LinkEvents. Each side sends
 * its Hello on connecting and counts as joined once the other's Hello has arrived and matches its
 * own; until then Send refuses. Incoming packets and deadlines are handled only inside Poll, which
 * queues what they produce in pending_ and hands it out one event at a time, so the owner must
 * keep calling it, also after Leave, to learn that the peer has gone. An ending connection keeps
 * peer_ with ending_ set until ENet reports the disconnect or the deadline cuts it.
 */
#include "net/enet_link.h"

#include <enet/enet.h>

#include <utility>

namespace skorvane::net {
namespace {

// ENet's per-packet reliability for each channel.
enet_uint32 FlagsFor(LinkChannel channel) {
  // Without the flag a lost packet is not sent again, and ENet drops one that arrives after a
  // newer one on the same channel.
  return channel == LinkChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
}

LinkEvent EventOf(LinkEvent::Kind kind) {
  LinkEvent event;
  event.kind = kind;
  return event;
}

ENetHost* MakeHost(const ENetAddress* address, std::size_t peers, const LinkLimits& limits,
                   std::string& error) {
  // Each successful start is paired with one enet_deinitialize: here if no host can be made,
  // otherwise in the link's destructor.
  if (enet_initialize() != 0) {
    error = "ENet could not start";
    return nullptr;
  }
  ENetHost* host = enet_host_create(address, peers, LinkChannelCount, 0, 0);
  if (host == nullptr) {
    enet_deinitialize();
    error = address != nullptr ? "cannot listen on port " + std::to_string(address->port)
                               : "cannot open a network socket";
    return nullptr;
  }
  host->maximumPacketSize = MaxMessageBytes;
  host->maximumWaitingData = limits.maxWaitingBytes;
  return host;
}

}  // namespace

// Tick inputs and acks get a channel of their own, so they never wait behind a reliable message
// that is being sent again.
LinkChannel ChannelFor(const Message& message) {
  if (std::holds_alternative<TickInputs>(message) || std::holds_alternative<Ack>(message)) {
    return LinkChannel::Inputs;
  }
  return LinkChannel::Reliable;
}

// Sets one flag for each field that differs, so the refusal can name several reasons at once; no
// flag set means the two programs may play. The players' names are not compared.
Refusal CompareHellos(const Hello& mine, const Hello& theirs) {
  Refusal refusal;
  refusal.programVersion = mine.programVersion != theirs.programVersion;
  refusal.replayFormat = mine.replayFormat != theirs.replayFormat;
  refusal.rules = mine.rulesDigest != theirs.rulesDigest;
  return refusal;
}

EnetLink::EnetLink(const Hello& mine, ENetHost* host, const LinkLimits& limits)
    : mine_(mine), host_(host), limits_(limits) {
  ENetAddress bound{};
  // Read back from the socket, so listening on port 0 still yields the port the system picked.
  if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  buffer_.reserve(MaxMessageBytes);
}

EnetLink::~EnetLink() {
  // A graceful disconnect would need further service calls, and the host is destroyed on the next
  // line.
  if (peer_ != nullptr) enet_peer_disconnect_now(peer_, 0);
  enet_host_destroy(host_);
  enet_deinitialize();
}

std::unique_ptr<EnetLink> EnetLink::Listen(const Hello& mine, std::uint16_t port,
                                           std::string& error, const LinkLimits& limits) {
  // The receiving side's Decode rejects such a name and the link there refuses the guest, so it is
  // caught before a socket is opened.
  if (!IsPlayerName(mine.name)) {
    error = "the name breaks the name rules";
    return nullptr;
  }
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  // One peer plays; the second slot lets a second guest be told it is busy.
  ENetHost* host = MakeHost(&address, 2, limits, error);
  if (host == nullptr) return nullptr;
  return std::unique_ptr<EnetLink>(new EnetLink(mine, host, limits));
}

std::unique_ptr<EnetLink> EnetLink::Connect(const Hello& mine, const std::string& address,
                                            std::uint16_t port, std::string& error,
                                            const LinkLimits& limits) {
  if (!IsPlayerName(mine.name)) {
    error = "the name breaks the name rules";
    return nullptr;
  }
  ENetAddress to{};
  if (enet_address_set_host(&to, address.c_str()) != 0) {
    error = "no such host: " + address;
    return nullptr;
  }
  to.port = port;
  ENetHost* host = MakeHost(nullptr, 1, limits, error);
  if (host == nullptr) return nullptr;
  // From here the link owns the host: returning nullptr below destroys the host and shuts ENet
  // down through the destructor.
  std::unique_ptr<EnetLink> link(new EnetLink(mine, host, limits));
  link->peer_ = enet_host_connect(host, &to, LinkChannelCount, 0);
  if (link->peer_ == nullptr) {
    error = "cannot connect";
    return nullptr;
  }
  return link;
}

bool EnetLink::SendTo(ENetPeer* peer, const Message& message) {
  if (Encode(message, buffer_) != WireError::None) return false;
  const LinkChannel channel = ChannelFor(message);
  // ENet copies the bytes into the packet, so buffer_ can be reused for the next message straight
  // away.
  ENetPacket* packet = enet_packet_create(buffer_.data(), buffer_.size(), FlagsFor(channel));
  if (packet == nullptr) return false;
  // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
  // destroy.
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  ++counts_.packetsOut;
  counts_.bytesOut += buffer_.size();
  return true;
}

bool EnetLink::Send(const Message& message) {
  if (peer_ == nullptr || !joined_ || ending_) return false;
  if (!SendTo(peer_, message)) return false;
  // Sends the packet now rather than at the next Poll.
  enet_host_flush(host_);
  return true;
}

void EnetLink::Leave() {
  if (peer_ == nullptr || ending_) return;
  if (joined_) SendTo(peer_, Bye{});
  DropPeer();
  enet_host_flush(host_);
}

// Lets the peer go once what was sent to it (a refusal) has arrived; if it
// does not go by the deadline, it is cut off.
void EnetLink::DropPeer() {
  ending_ = true;
  deadline_ = enet_time_get() + limits_.handshakeMs;
  enet_peer_disconnect_later(peer_, 0);
}

// Ends the connection at once, telling the peer without waiting for it.
void EnetLink::CutPeer() {
  enet_peer_disconnect_now(peer_, 0);
  peer_ = nullptr;
  joined_ = false;
  ending_ = false;
  pending_.push_back(EventOf(LinkEvent::Kind::Left));
}

// Covers two waits: a connected peer that has not completed the handshake, and an ending one that
// has not gone. A joined connection that is not ending has no deadline.
void EnetLink::CheckDeadline() {
  if (peer_ == nullptr || (joined_ && !ending_)) return;
  if (peer_->state != ENET_PEER_STATE_CONNECTED && !ending_) {
    return;  // a guest still connecting: ENet's own timeout decides
  }
  // The signed difference stays right when the millisecond counter wraps: with the deadline at 4
  // and the time at 4294967295 it is -5, so the wait goes on.
  if (static_cast<std::int32_t>(enet_time_get() - deadline_) >= 0) CutPeer();
}

// Counts packets in windows of one second, each opened by the first packet after the last one ran
// out. With a limit of 100, the 101st packet in a window is the first to be dropped.
bool EnetLink::OverRate() {
  const std::uint32_t now = host_->serviceTime;
  if (rateCount_ == 0 || now - rateWindowStart_ >= 1000) {
    rateWindowStart_ = now;
    rateCount_ = 0;
  }
  ++rateCount_;
  return rateCount_ > limits_.maxPacketsPerSecond;
}

void EnetLink::OnConnect(ENetPeer* peer) {
  // On the connecting side peer_ is already set by Connect, so its own connection passes this
  // test.
  if (peer_ != nullptr && peer != peer_) {
    // A second guest: told politely, then let go; nothing it sends is read.
    ++counts_.guestsRefused;
    Refusal busy;
    busy.busy = true;
    SendTo(peer, busy);
    enet_peer_disconnect_later(peer, 0);
    return;
  }
  peer_ = peer;
  // The handshake time starts at the connection, not at the attempt to connect.
  deadline_ = enet_time_get() + limits_.handshakeMs;
  SendTo(peer_, mine_);
}

void EnetLink::OnReceive(ENetPeer* peer, const std::uint8_t* data, std::size_t size) {
  if (peer != peer_) {
    ++counts_.ignoredStrangers;
    return;
  }
  // Both sides compare hellos, so their refusal can cross ours; ignoring it here keeps it to one
  // Refused event.
  if (ending_) return;
  if (OverRate()) {
    ++counts_.droppedOverRate;
    return;
  }
  ++counts_.packetsIn;
  counts_.bytesIn += size;
  Message message;
  const WireError error = Decode(std::span<const std::uint8_t>(data, size), message);
  if (error != WireError::None) {
    if (!joined_ && error == WireError::BadName) {
      // A hello whose name breaks the rules: say so, as for any refusal.
      Refusal refusal;
      refusal.name = true;
      SendTo(peer_, refusal);
    }
    LinkEvent event = EventOf(LinkEvent::Kind::Malformed);
    event.error = error;
    pending_.push_back(std::move(event));
    if (!joined_ && error == WireError::BadName) {
      DropPeer();  // the refusal goes first
    } else {
      // Cutting discards packets still queued for the peer, which is why the refused name above
      // takes the slower way. CutPeer adds the Left event itself, so the owner sees Malformed
      // first and then Left.
      CutPeer();
    }
    return;
  }
  if (!joined_) {
    if (const Hello* hello = std::get_if<Hello>(&message)) {
      const Refusal refusal = CompareHellos(mine_, *hello);
      if (refusal.Any()) {
        SendTo(peer_, refusal);
        LinkEvent event = EventOf(LinkEvent::Kind::Refused);
        event.refusal = refusal;
        event.byUs = true;
        pending_.push_back(std::move(event));
        DropPeer();
        return;
      }
      joined_ = true;
      LinkEvent event = EventOf(LinkEvent::Kind::Joined);
      event.hello = *hello;
      pending_.push_back(std::move(event));
      return;
    }
    if (const Refusal* refusal = std::get_if<Refusal>(&message)) {
      // The side that refuses disconnects; the Left event comes with it.
      LinkEvent event = EventOf(LinkEvent::Kind::Refused);
      event.refusal = *refusal;
      pending_.push_back(std::move(event));
      ending_ = true;
      deadline_ = enet_time_get() + limits_.handshakeMs;
      return;
    }
    // Anything but a hello or a refusal before the handshake is the peer's fault.
    LinkEvent event = EventOf(LinkEvent::Kind::Malformed);
    event.error = WireError::UnknownKind;
    pending_.push_back(std::move(event));
    CutPeer();
    return;
  }
  // A hello is valid only once; a repeated one ends the connection.
  if (std::holds_alternative<Hello>(message)) {
    LinkEvent event = EventOf(LinkEvent::Kind::Malformed);
    event.error = WireError::UnknownKind;
    pending_.push_back(std::move(event));
    CutPeer();
    return;
  }
  if (std::holds_alternative<Bye>(message)) {
    // The side that says bye disconnects; the Left event comes with it.
    ending_ = true;
    deadline_ = enet_time_get() + limits_.handshakeMs;
    return;
  }
  LinkEvent event = EventOf(LinkEvent::Kind::Received);
  event.message = std::move(message);
  pending_.push_back(std::move(event));
}

// Also reached when an attempt to connect fails, so Left can come without a Joined before it.
// Clearing peer_ lets a listening link take the next guest.
void EnetLink::OnDisconnect(ENetPeer* peer) {
  if (peer != peer_) return;  // a refused second guest, gone
  peer_ = nullptr;
  joined_ = false;
  ending_ = false;
  pending_.push_back(EventOf(LinkEvent::Kind::Left));
}

// Returns the oldest queued event, or none. It may return none before waitMs has passed, since a
// connection or an ignored packet ends the wait without producing an event.
std::optional<LinkEvent> EnetLink::Poll(std::uint32_t waitMs) {
  if (pending_.empty()) CheckDeadline();
  if (pending_.empty()) {
    ENetEvent event;
    // Everything waiting, without blocking; then at most one wait.
    int got = enet_host_service(host_, &event, 0);
    if (got == 0 && waitMs > 0) got = enet_host_service(host_, &event, waitMs);
    while (got > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          OnConnect(event.peer);
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          OnReceive(event.peer, event.packet->data, event.packet->dataLength);
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          OnDisconnect(event.peer);
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
      // Stops at the first packet that yields an event; the rest stay with ENet until the queue
      // has been emptied by later calls.
      if (!pending_.empty()) break;
      got = enet_host_service(host_, &event, 0);
    }
    if (got < 0 && pending_.empty() && peer_ != nullptr) {
      peer_ = nullptr;
      joined_ = false;
      pending_.push_back(EventOf(LinkEvent::Kind::Left));
    }
  }
  if (pending_.empty()) return std::nullopt;
  LinkEvent next = std::move(pending_.front());
  pending_.pop_front();
  return next;
}

}  // namespace skorvane::net

#pragma once
// The link's transport: ENet over UDP, one peer. The host listens on a port;
// the guest connects to the host's address and port. Each side's first
// message is its Hello; when the two agree (the programs' versions, the
// replay formats and the rules' digests) the peer has joined, otherwise each
// side says which differ (a Refusal) and the connection ends. A second guest
// while the host has one is told the host is busy and disconnected.
//
// Two channels: the inputs, acknowledgements (unreliable: ENet delivers an
// unreliable packet of a channel only if no later one has come, so a late
// one is dropped, never applied out of order) and the rest, reliable and in
// order (the hello, refusals, state digests, bye). Every packet is read by the
// strict reader (net/wire.h); only the joined peer's packets are read at all,
// packets above MaxMessageBytes are not even reassembled (ENet's own cap),
// and a peer that sends more than a rate's worth of packets a second has the
// rest dropped. A peer whose packet is malformed is cut off at once, one
// that says no hello in time too: it can end its own match, never make this
// side crash, read past a buffer or wait for it.
//
// Nothing blocks: Poll services ENet for at most the time it is given
// (0: not at all) and hands back what happened, one event at a time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/wire.h"

// ENet's own names for its types, declared here as its header does.
typedef struct _ENetHost ENetHost;  // NOLINT(bugprone-reserved-identifier)
typedef struct _ENetPeer ENetPeer;  // NOLINT(bugprone-reserved-identifier)

namespace skorvane::net {

// The port a host listens on unless told another.
inline constexpr std::uint16_t DefaultPort = 47'207;

enum class LinkChannel : std::uint8_t { Inputs = 0, Reliable = 1 };
inline constexpr std::size_t LinkChannelCount = 2;

// The channel a message travels on.
LinkChannel ChannelFor(const Message& message);

// Whether the peer's Hello agrees with ours; the refusal says what differs.
Refusal CompareHellos(const Hello& mine, const Hello& theirs);

struct LinkLimits {
  // Packets a second from the peer beyond which the rest of that second's
  // are dropped (the game sends about 120: inputs, acks and digests at 40 each).
  std::size_t maxPacketsPerSecond = 1000;
  // What ENet may hold for a peer's packets waiting to be reassembled.
  std::size_t maxWaitingBytes = std::size_t{64} * 1024;
  // How long a peer has to send its hello, or to go once refused, before it
  // is cut off: a peer that says nothing cannot keep the host busy.
  std::uint32_t handshakeMs = 5000;
};

struct LinkEvent {
  enum class Kind : std::uint8_t {
    Joined,     // the peer's Hello agreed with ours: `hello` is theirs
    Received,   // a message from the joined peer
    Refused,    // no match: `refusal` says why, `byUs` whether we refused
    Malformed,  // the peer's packet broke the format (`error`); it is disconnected
    Left,       // the peer is gone (a bye, a disconnect or a timeout)
  };
  Kind kind = Kind::Left;
  Hello hello;
  Message message;
  Refusal refusal;
  bool byUs = false;
  WireError error = WireError::None;
};

struct LinkCounts {
  std::size_t packetsIn = 0, packetsOut = 0, bytesIn = 0, bytesOut = 0;
  std::size_t droppedOverRate = 0, ignoredStrangers = 0, guestsRefused = 0;
};

class EnetLink {
 public:
  ~EnetLink();
  EnetLink(const EnetLink&) = delete;
  EnetLink& operator=(const EnetLink&) = delete;

  // A host on `port` of every address (0: a free port the system picks, read
  // back by Port()); null and `error` set when ENet cannot listen there.
  static std::unique_ptr<EnetLink> Listen(const Hello& mine, std::uint16_t port, std::string& error,
                                          const LinkLimits& limits = {});
  // A guest connecting to `address` (a name or a numeric address) and `port`.
  static std::unique_ptr<EnetLink> Connect(const Hello& mine, const std::string& address,
                                           std::uint16_t port, std::string& error,
                                           const LinkLimits& limits = {});

  std::uint16_t Port() const { return port_; }
  bool Joined() const { return joined_; }
  const LinkCounts& Counts() const { return counts_; }

  // Sends to the joined peer on the message's channel; false when there is
  // none or the message cannot be written (Encode's error).
  bool Send(const Message& message);

  // Services the link for at most `waitMs` and returns the next event.
  std::optional<LinkEvent> Poll(std::uint32_t waitMs = 0);

  // Says bye to the peer and disconnects it (the Left event follows).
  void Leave();

 private:
  EnetLink(const Hello& mine, ENetHost* host, const LinkLimits& limits);
  bool SendTo(ENetPeer* peer, const Message& message);
  void OnConnect(ENetPeer* peer);
  void OnReceive(ENetPeer* peer, const std::uint8_t* data, std::size_t size);
  void OnDisconnect(ENetPeer* peer);
  void DropPeer();
  void CutPeer();
  void CheckDeadline();
  bool OverRate();

  Hello mine_;
  ENetHost* host_ = nullptr;
  LinkLimits limits_;
  std::uint16_t port_ = 0;
  ENetPeer* peer_ = nullptr;  // the one peer whose packets are read
  bool joined_ = false;
  bool ending_ = false;         // a refusal or a malformed packet: waiting for the disconnect
  std::uint32_t deadline_ = 0;  // ENet's clock: until the hello or the going
  std::uint32_t rateWindowStart_ = 0;
  std::size_t rateCount_ = 0;
  std::deque<LinkEvent> pending_;
  std::vector<std::uint8_t> buffer_;
  LinkCounts counts_;
};

}  // namespace skorvane::net

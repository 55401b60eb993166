#pragma once
// The two ends of a network match over the simulated network, for the tests
// and the headless tool: the host at endpoint A, the guest at B. Inputs and
// acknowledgements go as single datagrams, lost or duplicated or reordered as
// the network draws. The reliable channel is what ENet gives it, made here
// the simplest way: each message numbered, resent until the other end
// acknowledges it, and handed on in order, once. Every message is written and
// read through the wire's own format, so the strict reader sees each one.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "net/peer_pipe.h"
#include "net/sim_network.h"

namespace skorvane::net {

class SimPipePair;

class SimPipe final : public PeerPipe {
 public:
  bool Send(const Message& message) override;
  std::optional<Message> Receive() override;
  bool Gone() const override { return gone_; }
  std::size_t BytesSent() const override { return bytesSent_; }
  // Cuts the link at this end: nothing more goes out or comes in.
  void Cut() { gone_ = true; }

 private:
  friend class SimPipePair;
  struct Unacked {
    std::uint32_t seq = 0;
    std::vector<std::uint8_t> frame;
    std::int64_t sentAt = 0;
  };
  SimPipe(SimPipePair& pair, Endpoint self, Endpoint other)
      : pair_(pair), self_(self), other_(other) {}
  void Put(std::vector<std::uint8_t> frame);
  void Take(const std::vector<std::uint8_t>& frame);
  void Deliver(std::span<const std::uint8_t> bytes);
  void Resend(std::int64_t now, std::int64_t afterMs);

  SimPipePair& pair_;
  Endpoint self_;
  Endpoint other_;
  bool gone_ = false;
  std::size_t bytesSent_ = 0;
  std::uint32_t nextSeq_ = 0;
  std::uint32_t expectedSeq_ = 0;
  std::deque<Unacked> unacked_;
  std::map<std::uint32_t, std::vector<std::uint8_t>>
      early_;  // reliable ones come before their turn
  std::deque<Message> inbox_;
};

class SimPipePair {
 public:
  explicit SimPipePair(const NetworkConditions& conditions);
  SimPipePair(const SimPipePair&) = delete;
  SimPipePair& operator=(const SimPipePair&) = delete;

  SimPipe& Host() { return host_; }
  SimPipe& Guest() { return guest_; }
  SimNetwork& Network() { return network_; }

  // Moves the network's clock on to `ms`: what has arrived by then is read
  // into each end's messages, and reliable ones not acknowledged in time go
  // out again.
  void AdvanceTo(std::int64_t ms);

 private:
  friend class SimPipe;
  SimNetwork network_;
  std::int64_t resendMs_;
  SimPipe host_;
  SimPipe guest_;
};

}  // namespace skorvane::net

#pragma once
// A network match over the ENet link, once its handshake has joined the two
// sides: the link's events as the pipe's messages.

#include <deque>

#include "net/enet_link.h"
#include "net/peer_pipe.h"

namespace skorvane::net {

class EnetPipe final : public PeerPipe {
 public:
  explicit EnetPipe(EnetLink& link) : link_(link) {}
  bool Send(const Message& message) override;
  std::optional<Message> Receive() override;
  bool Gone() const override { return gone_; }
  std::size_t BytesSent() const override { return link_.Counts().bytesOut; }

 private:
  EnetLink& link_;
  bool gone_ = false;
};

}  // namespace skorvane::net

#pragma once
// What a network match speaks through: messages to and from the friend, on
// the channel each belongs on (net/enet_link.h's ChannelFor): the inputs and
// acknowledgements may be lost, duplicated or come out of order, the rest
// arrives, once each and in order, or the friend is gone. The ENet link after
// its handshake is one (net/enet_pipe.h); the simulated network of the tests
// and the headless tool is another (net/sim_pipe.h).

#include <optional>

#include "net/wire.h"

namespace skorvane::net {

class PeerPipe {
 public:
  virtual ~PeerPipe() = default;
  // Sends to the friend; false when it cannot go (the friend gone).
  virtual bool Send(const Message& message) = 0;
  // The next message that has come from the friend, if any; never blocks.
  virtual std::optional<Message> Receive() = 0;
  // Whether the friend is gone: a bye, a disconnect or a broken packet.
  virtual bool Gone() const = 0;
  // Bytes sent so far, as they went on the wire.
  virtual std::size_t BytesSent() const = 0;
};

}  // namespace skorvane::net

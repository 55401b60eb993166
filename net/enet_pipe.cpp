#include "net/enet_pipe.h"

namespace skorvane::net {

bool EnetPipe::Send(const Message& message) {
  if (gone_) return false;
  if (std::holds_alternative<Bye>(message)) {
    link_.Leave();  // the bye, then the disconnect the friend waits for
    return true;
  }
  return link_.Send(message);
}

std::optional<Message> EnetPipe::Receive() {
  while (!gone_) {
    std::optional<LinkEvent> event = link_.Poll(0);
    if (!event) return std::nullopt;
    switch (event->kind) {
      case LinkEvent::Kind::Received:
        return event->message;
      case LinkEvent::Kind::Left:
      case LinkEvent::Kind::Malformed:
      case LinkEvent::Kind::Refused:
        gone_ = true;
        return Message{Bye{}};
      case LinkEvent::Kind::Joined:
        break;  // the handshake is behind us
    }
  }
  return std::nullopt;
}

}  // namespace skorvane::net

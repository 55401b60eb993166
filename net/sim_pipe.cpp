/*
 * Carries messages between two ends over the simulated network: reliable ones are numbered,
 * answered and resent until they get through in order, the others are sent once and may be lost.
 * AdvanceTo drives it: it moves the clock, hands arrived frames to Take, which fills the inbox,
 * then resends what is still unanswered. Receive only empties that inbox, so nothing new comes in
 * between two calls of AdvanceTo.
 */
#include "net/sim_pipe.h"

#include <algorithm>
#include <span>

#include "net/enet_link.h"

namespace skorvane::net {

namespace {

// A frame's first byte: what it carries.
enum class FrameKind : std::uint8_t { Unreliable = 0, Reliable = 1, ReliableAck = 2 };

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
  return v;
}

}  // namespace

SimPipePair::SimPipePair(const NetworkConditions& conditions)
    : network_(conditions),
      // Resent once a round trip at its slowest has passed without an answer.
      resendMs_(2 * (conditions.delayMs + conditions.jitterMs) + conditions.reorderHoldMs + 25),
      host_(*this, Endpoint::A, Endpoint::B),
      guest_(*this, Endpoint::B, Endpoint::A) {}

void SimPipePair::AdvanceTo(std::int64_t ms) {
  network_.AdvanceTo(ms);
  for (SimPipe* pipe : {&host_, &guest_}) {
    while (auto bytes = network_.Receive(pipe->self_)) pipe->Take(*bytes);
  }
  // Resending waits until both ends have taken their frames, so that an answer just arrived spares
  // its frame a needless resend.
  for (SimPipe* pipe : {&host_, &guest_}) pipe->Resend(ms, resendMs_);
}

void SimPipe::Put(std::vector<std::uint8_t> frame) {
  bytesSent_ += frame.size();
  pair_.network_.Send(other_, std::move(frame));
}

bool SimPipe::Send(const Message& message) {
  if (gone_) return false;
  std::vector<std::uint8_t> bytes;
  if (Encode(message, bytes) != WireError::None) return false;
  std::vector<std::uint8_t> frame;
  if (ChannelFor(message) == LinkChannel::Reliable) {
    frame.push_back(static_cast<std::uint8_t>(FrameKind::Reliable));
    PutU32(frame, nextSeq_);
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    // The copy is stored before the frame is moved out below, and stays until an answer covers it.
    unacked_.push_back(Unacked{nextSeq_, frame, pair_.network_.Now()});
    ++nextSeq_;
  } else {
    frame.push_back(static_cast<std::uint8_t>(FrameKind::Unreliable));
    frame.insert(frame.end(), bytes.begin(), bytes.end());
  }
  Put(std::move(frame));
  return true;
}

void SimPipe::Resend(std::int64_t now, std::int64_t afterMs) {
  if (gone_) return;
  for (Unacked& u : unacked_) {
    if (now - u.sentAt < afterMs) continue;
    u.sentAt = now;
    Put(u.frame);
  }
}

void SimPipe::Deliver(std::span<const std::uint8_t> bytes) {
  Message message;
  if (Decode(bytes, message) != WireError::None) {
    gone_ = true;  // a broken packet ends the link, as ENet's end does
    return;
  }
  inbox_.push_back(std::move(message));
}

void SimPipe::Take(const std::vector<std::uint8_t>& frame) {
  if (gone_ || frame.empty()) return;
  const auto kind = static_cast<FrameKind>(frame[0]);
  if (kind == FrameKind::Unreliable) {
    Deliver(std::span(frame).subspan(1));
    return;
  }
  if (frame.size() < 5) return;
  const std::uint32_t seq = GetU32(frame, 1);
  // The answer names the next number the other end expects, so 3 clears the frames below 3, even
  // those whose own answers were lost.
  if (kind == FrameKind::ReliableAck) {
    while (!unacked_.empty() && unacked_.front().seq < seq) unacked_.pop_front();
    return;
  }
  if (kind != FrameKind::Reliable) return;
  // With 4 expected, frame 5 waits here and is answered with 4; once 4 comes, both are delivered
  // and the answer is 6. A duplicate is not delivered again but is still answered, or its sender
  // could go on resending it.
  if (seq >= expectedSeq_) early_.emplace(seq, frame);
  while (!early_.empty() && early_.begin()->first == expectedSeq_) {
    Deliver(std::span(early_.begin()->second).subspan(5));
    early_.erase(early_.begin());
    ++expectedSeq_;
  }
  // Every reliable frame is answered with how far this end has them all, so
  // that a lost answer is made good by the next.
  std::vector<std::uint8_t> ack{static_cast<std::uint8_t>(FrameKind::ReliableAck)};
  PutU32(ack, expectedSeq_);
  Put(std::move(ack));
}

std::optional<Message> SimPipe::Receive() {
  if (inbox_.empty()) return std::nullopt;
  Message message = std::move(inbox_.front());
  inbox_.pop_front();
  // A bye takes effect when it is read, not when it arrives, so messages queued before it are read
  // first.
  if (std::holds_alternative<Bye>(message)) gone_ = true;
  return message;
}

}  // namespace skorvane::net

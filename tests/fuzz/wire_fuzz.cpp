// Fuzzing the network link's message reader (net/wire.h), whose bytes come
// from any peer. Any bytes are a packet. Checks:
// - the reader never reads out of bounds or misbehaves (ASan, UBSan) and
//   says why it refuses with a reason it can describe;
// - a refused packet leaves the message it was given as it was;
// - a message it accepts writes again, within the size cap, and that writing
//   reads back as the same message and writes the same bytes again: nothing
//   it lets through is outside what the writer itself would send (a pointer
//   outside the rink, a NaN, a name of controls).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/wire.h"

namespace {

using skorvane::net::Message;
using skorvane::net::WireError;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Message message = skorvane::net::Ack{1234};
  const WireError error = skorvane::net::Decode(bytes, message);
  Check(!skorvane::net::Describe(error).empty(), "an error without a description");
  if (error != WireError::None) {
    Check(message == Message{skorvane::net::Ack{1234}}, "a refused packet changed the message");
    return 0;
  }
  Check(size <= skorvane::net::MaxMessageBytes, "a packet above the cap accepted");
  std::vector<std::uint8_t> written;
  Check(skorvane::net::Encode(message, written) == WireError::None,
        "an accepted message does not write");
  Check(written.size() <= skorvane::net::MaxMessageBytes, "written above the cap");
  Message again;
  Check(skorvane::net::Decode(written, again) == WireError::None, "written bytes refused");
  Check(again == message, "written bytes read as another message");
  std::vector<std::uint8_t> twice;
  Check(skorvane::net::Encode(again, twice) == WireError::None && twice == written,
        "writing is not stable");
  return 0;
}

/*
 * Fills a Hello from three constants of this program and the caller's name, which is moved in; no
 * state is kept between calls.
 */
#include "net/local_hello.h"

#include <cstdint>
#include <utility>

#include "replay/replay.h"
#include "skorvane_rules_digest.h"
#include "skorvane_version.h"

namespace skorvane::net {

Hello LocalHello(std::string name) {
  Hello hello;
  hello.programVersion = std::string(VersionText);
  hello.replayFormat = static_cast<std::uint32_t>(replay::FormatVersion);
  hello.rulesDigest = RulesDigest;
  hello.name = std::move(name);
  return hello;
}

}  // namespace skorvane::net

#pragma once
// The first message this program sends: what a peer must share with it to
// play (the program's version, the replays' format and the rules' digest) and
// the player's name.

#include <string>

#include "net/wire.h"

namespace skorvane::net {

Hello LocalHello(std::string name);

}  // namespace skorvane::net

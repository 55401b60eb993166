// A replay that sends itself over the network link, above it: refused.
#include "net/wire.h"
#include "replay/replay.h"

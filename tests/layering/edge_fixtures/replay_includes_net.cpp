// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// replay/ does not link the network link above it, so this must not build.
#include "net/wire.h"

namespace skorvane {
int EdgeFixtureReplayNet() { return 0; }
}  // namespace skorvane

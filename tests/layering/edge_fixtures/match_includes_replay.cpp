// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// match/ does not link replay/, above it, so this must not build.
#include "replay/replay.h"

namespace skorvane {
int EdgeFixtureMatchReplay() { return 0; }
}  // namespace skorvane

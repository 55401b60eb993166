// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// records/ links sim/ alone, so this must not build.
#include "match/match_ports.h"

namespace skorvane {
int EdgeFixtureRecordsMatch() { return 0; }
}  // namespace skorvane

// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// replay/ links match/ and records/, so this builds.
#include "match/match_controller.h"
#include "records/printable_text.h"

namespace skorvane {
int EdgeFixtureReplayRecordsMatch() { return 0; }
}  // namespace skorvane

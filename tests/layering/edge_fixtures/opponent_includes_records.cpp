// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// opponent/ links sim/ alone, so this must not build.
#include "records/records_store.h"

namespace skorvane {
int EdgeFixtureOpponentRecords() { return 0; }
}  // namespace skorvane

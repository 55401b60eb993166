// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// sim/ links no other folder, so this must not build.
#include "opponent/opponent.h"

namespace skorvane {
int EdgeFixtureSimOpponent() { return 0; }
}  // namespace skorvane

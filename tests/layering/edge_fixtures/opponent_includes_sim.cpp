// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// opponent/ links sim/, so this builds.
#include "sim/numbers.h"

namespace skorvane {
int EdgeFixtureOpponentSim() { return 0; }
}  // namespace skorvane

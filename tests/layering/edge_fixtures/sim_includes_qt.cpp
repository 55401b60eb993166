// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// no folder of the rules links Qt, so this must not build.
#include <QtCore/QString>

namespace skorvane {
int EdgeFixtureSimQt() { return 0; }
}  // namespace skorvane

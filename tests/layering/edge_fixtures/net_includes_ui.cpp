// A file put into one of the rules' libraries by the edge build test
// (tests/layering/build_edge.cmake).
// net/ does not link the shell, so this must not build.
#include "ui/game_shell.h"

namespace skorvane {
int EdgeFixtureNetUi() { return 0; }
}  // namespace skorvane

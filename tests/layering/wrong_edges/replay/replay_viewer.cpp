// A replay that reaches into the shell: refused.
#include "replay/replay.h"
#include "ui/game_shell.h"

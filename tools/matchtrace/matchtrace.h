#pragma once
// matchtrace: the game's real match controller, simulation, opponent and
// records rules without a window, its three timers in virtual time, played
// from a script of pointer moves, presses, commands and answers to the boxes
// and windows the match opens. Prints a line for everything that changes what
// can be observed and a state line after every simulation tick. See
// docs/developing.md for the script and the trace.

#include <iosfwd>

namespace skorvane::matchtrace {

inline constexpr int ExitOk = 0;
inline constexpr int ExitBadLine = 2;
inline constexpr int ExitOutOfDraws = 3;

// Runs the script from `in`, reading it as virtual time reaches each line; the
// trace goes to `out`, the one error message to `err`. Returns the exit status.
int Run(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace skorvane::matchtrace

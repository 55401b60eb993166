#pragma once
// simtrace: runs the real simulation and opponent on a script read line by
// line and prints every tick's state. See docs/developing.md for the commands.

#include <iosfwd>

namespace skorvane::simtrace {

inline constexpr int ExitOk = 0;
inline constexpr int ExitBadLine = 2;
inline constexpr int ExitOutOfDraws = 3;

// Runs the script from `in`, one line at a time as it is read; tick lines go to
// `out`, the one error message to `err`. Returns the exit status.
int Run(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace skorvane::simtrace

#pragma once
// The program's own command-line options, read before Qt sees the rest:
//   --seed N   seeds the game's random source with N (0 to 2^64 - 1), so that a
//              run is the same every time; without it the clock seeds it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skorvane::ui {

struct CommandLine {
  std::optional<std::uint64_t> seed;
  std::vector<std::size_t> rest;  // where the arguments that are not ours stand, in order, for Qt
  std::string error;              // why the options cannot be used; empty when they can
};

// `args` without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace skorvane::ui

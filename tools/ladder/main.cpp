// ladder [--matches N] [--seed S]: each opponent level against the scripted
// player, N whole matches a level in virtual time, printed as a Markdown table.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/headless/ladder.h"

namespace {

// A null text is how main reports an option with no value after it. The value is written only on
// success, so a failed parse leaves the caller's number as it was.
bool ParseCount(const char* text, unsigned long long max, unsigned long long& value) {
  if (text == nullptr || *text == '\0' || *text == '-') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but never clears it, so a leftover error would otherwise
  // refuse a good number.
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  // Text such as "12x" stops the parse at x, which leaves end short of the terminator.
  if (errno != 0 || *end != '\0' || v > max) return false;
  value = v;
  return true;
}

int Usage(const char* problem) {
  std::fprintf(stderr,
               "ladder: %s\nusage: ladder [--matches N] [--seed S]   (N 1..100000, default 50; S "
               "default 1)\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long matches = 50;
  unsigned long long seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--matches") {
      // ParseCount checks only the upper bound, so a count of 0 is refused here.
      if (!ParseCount(value, 100000, matches) || matches == 0)
        return Usage("--matches needs a number 1..100000");
      // Steps over the value just read, which would otherwise be taken for an option.
      ++i;
    } else if (arg == "--seed") {
      if (!ParseCount(value, UINT64_MAX, seed)) return Usage("--seed needs a whole number");
      ++i;
    } else if (arg == "--help" || arg == "-h") {
      // Asking for help is no error, so Usage's status 2 is dropped.
      Usage("help");
      return 0;
    } else {
      return Usage(("unknown argument '" + arg + "'").c_str());
    }
  }
  const auto started = std::chrono::steady_clock::now();
  const skorvane::headless::Ladder ladder =
      skorvane::headless::RunLadder(static_cast<int>(matches), seed);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "Levels against the scripted player, " << matches << " matches a level, seed "
            << seed << ":\n\n"
            << skorvane::headless::LadderTable(ladder) << std::flush;
  // The timing goes to stderr, so stdout holds nothing that varies with the machine's speed.
  std::fprintf(stderr, "ladder: %llu matches in %.1f s\n", matches * 6, seconds);
  return 0;
}

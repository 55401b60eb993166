// soak_headless [--seconds S] [--seed N] [--first-run K] [--runs M]
// [--no-chaos]: whole matches in virtual time at every level, every tick
// checked; exit 1 with a replay script at the first broken invariant.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/soak/soak.h"

namespace {

// Reads a full decimal number into value. A leading '-' is refused because strtoull would take it
// and wrap, turning -1 into the largest value. errno is cleared first since strtoull sets it on
// overflow but does not reset it, and the test on end refuses trailing text such as "10s".
bool ParseWhole(const char* text, unsigned long long& value) {
  if (text == nullptr || *text == '\0' || *text == '-') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0';
}

// Returns 2, so that main can return the call itself; 1 is kept for a broken invariant.
int Usage(const std::string& problem) {
  std::fprintf(
      stderr,
      "soak_headless: %s\nusage: soak_headless [--seconds S] [--seed N] [--first-run K] "
      "[--runs M] [--no-chaos]\n  S real seconds (default 10, at most 86400); N defaults to a seed "
      "from the clock\n",
      problem.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  skorvane::soak::SoakConfig config;
  // A default that differs between runs; it is printed below so that a run can be repeated with
  // --seed.
  config.seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) %
      1000000007u;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Null after the last argument, which ParseWhole refuses.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long n = 0;
    if (arg == "--no-chaos") {
      config.chaos = false;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      Usage("help");
      return 0;
    }
    // The value is read before the option's name is looked at, so "--foo" alone is told it needs a
    // number, and "--foo 3" that it is unknown.
    if (!ParseWhole(value, n)) return Usage(arg + " needs a whole number");
    ++i;
    if (arg == "--seconds") {
      if (n == 0 || n > 86400) return Usage("--seconds must be 1..86400");
      config.seconds = static_cast<double>(n);
    } else if (arg == "--seed") {
      config.seed = n;
    } else if (arg == "--first-run") {
      config.firstRun = n;
    } else if (arg == "--runs") {
      config.runs = n;
    } else {
      return Usage("unknown argument '" + arg + "'");
    }
  }
  std::printf("soak: seed %llu, up to %.0f s\n", static_cast<unsigned long long>(config.seed),
              config.seconds);
  // Flushed so that the seed shows while the soak is still running.
  std::fflush(stdout);
  const skorvane::soak::SoakReport report = skorvane::soak::RunSoak(config);
  // Keeps the rates below from dividing by zero.
  const double seconds = report.seconds > 0 ? report.seconds : 1e-9;
  std::printf(
      "soak: %llu runs, %llu matches (%llu wins, %llu defeats, %llu time-ups, %llu new records), "
      "%llu ticks in %.1f s: %.0f matches/s, %.0f ticks/s\n",
      static_cast<unsigned long long>(report.runs), static_cast<unsigned long long>(report.matches),
      static_cast<unsigned long long>(report.wins), static_cast<unsigned long long>(report.defeats),
      static_cast<unsigned long long>(report.timeUps),
      static_cast<unsigned long long>(report.newRecords),
      static_cast<unsigned long long>(report.ticks), report.seconds,
      static_cast<double>(report.matches) / seconds, static_cast<double>(report.ticks) / seconds);
  if (report.violation) {
    std::fputs(report.violation->c_str(), stdout);
    return 1;
  }
  std::printf("soak: every invariant held\n");
  return 0;
}

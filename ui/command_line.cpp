#include "ui/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace skorvane::ui {

namespace {

// A whole number in decimal, nothing before or after it, that fits 64 bits.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--seed") {
      if (i + 1 >= args.size()) {
        line.error = "--seed needs a number";
        return line;
      }
      value = args[++i];
    } else if (arg.rfind("--seed=", 0) == 0) {
      value = arg.substr(7);
    } else {
      line.rest.push_back(i);
      continue;
    }
    line.seed = ParseSeed(value);
    if (!line.seed) {
      line.error =
          "--seed takes a whole number from 0 to 18446744073709551615, not '" + value + "'";
      return line;
    }
  }
  return line;
}

}  // namespace skorvane::ui

// Fuzzing simtrace's script reader: any bytes are a script, run through the
// real simulation and opponent with string streams. A run must end with one of
// simtrace's exit codes, print at most one error line, and print one state line
// per tick it ran. Scripts that ask for more ticks in all than a bound are
// skipped before they run, so that "tick 1e15" does not stand for a hang.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "simtrace.h"

namespace {

constexpr double MaxTicks = 2000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

double Read(const std::string& word, bool& ok) {
  char* stop = nullptr;
  const double n = std::strtod(word.c_str(), &stop);
  ok = stop != word.c_str();
  return n;
}

// Whether the script is worth running, read the way simtrace reads its lines:
// the ticks of the lines whose first word is "tick" and whose second reads as
// a number add up to at most MaxTicks. Anything unreadable counts as nothing;
// simtrace stops there anyway.
bool WorthRunning(std::string_view script) {
  double total = 0;
  std::size_t start = 0;
  while (start <= script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    start = end + 1;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    // The line's words.
    std::string words[4];
    int count = 0;
    while (i < line.size() && count < 4) {
      std::size_t j = i;
      while (j < line.size() && !IsBlank(line[j])) ++j;
      words[count++] = std::string(line.substr(i, j - i));
      i = j;
      while (i < line.size() && IsBlank(line[i])) ++i;
    }
    bool ok = false;
    if (count >= 2 && words[0] == "tick") {
      const double n = Read(words[1], ok);
      if (!ok) continue;
      if (!(n <= MaxTicks)) return false;  // also NaN and infinities
      if (n > 0) total += n;
      if (total > MaxTicks) return false;
    }
  }
  return true;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "simtrace_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!WorthRunning(script)) return -1;  // not added to the corpus
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = simtrace::Run(in, out, err);
  Check(status == simtrace::ExitOk || status == simtrace::ExitBadLine ||
            status == simtrace::ExitOutOfDraws,
        "unknown exit status");
  const std::string errors = err.str();
  if (status == simtrace::ExitOk) {
    Check(errors.empty(), "error text on success");
  } else {
    Check(errors.starts_with("simtrace: ") && errors.find('\n') == errors.size() - 1,
          "not one error line");
  }
  // Every output line is a state line, numbered 1, 2, 3, ...
  const std::string text = out.str();
  std::size_t at = 0;
  unsigned long long expected = 1;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    Check(end != std::string::npos, "unfinished output line");
    const std::string head = "T " + std::to_string(expected) + " P ";
    Check(text.compare(at, head.size(), head) == 0, "state line out of order");
    ++expected;
    at = end + 1;
  }
  return 0;
}

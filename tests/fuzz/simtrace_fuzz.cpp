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
#include <vector>

#include "tests/fuzz/trace_fuzz.h"
#include "tools/simtrace/simtrace.h"
#include "tools/trace/script_words.h"

namespace {

using namespace skorvane;

using trace_fuzz::Check;

constexpr double MaxTicks = 2000;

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
  return trace_fuzz::EveryLine(script, [&](std::string_view line) {
    const std::vector<std::string_view> words = trace::Tokens(line);
    if (words.size() < 2 || words[0] != "tick") return true;
    bool ok = false;
    const double n = Read(std::string(words[1]), ok);
    if (!ok) return true;
    if (!(n <= MaxTicks)) return false;  // also NaN and infinities
    if (n > 0) total += n;
    return total <= MaxTicks;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!WorthRunning(script)) return -1;  // not added to the corpus
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = simtrace::Run(in, out, err);
  trace_fuzz::CheckEnding(status, err.str(), "simtrace", simtrace::ExitOk, simtrace::ExitBadLine,
                          simtrace::ExitOutOfDraws);
  // Every output line is a state line, numbered 1, 2, 3, ...
  const std::string text = out.str();
  std::size_t at = 0;
  unsigned long long expected = 1;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    Check(end != std::string::npos, "simtrace_fuzz", "unfinished output line");
    const std::string head = "T " + std::to_string(expected) + " P ";
    Check(text.compare(at, head.size(), head) == 0, "simtrace_fuzz", "state line out of order");
    ++expected;
    at = end + 1;
  }
  return 0;
}

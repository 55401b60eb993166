// Fuzzing matchtrace's script reader: any bytes are a script, played through
// the real match controller, simulation, opponent and records store with string
// streams. A run must end with one of matchtrace's exit codes and print at most
// one error line; every trace line begins with a time that never goes back, and
// the tick lines are numbered 1, 2, 3, ... Scripts whose times reach past a
// bound are skipped before they run, so that "wait 1e15" does not stand for a
// hang.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/trace_fuzz.h"
#include "tools/matchtrace/matchtrace.h"
#include "tools/trace/script_words.h"

namespace {

using namespace skorvane;

constexpr double MaxScriptMs = 30000;

void Check(bool ok, const char* what) { trace_fuzz::Check(ok, "matchtrace_fuzz", what); }

// Whether the script is worth running, read the way matchtrace reads its
// lines: the waits add up, and no wait, at or automatic answer reaches past
// MaxScriptMs. Anything unreadable counts as nothing; matchtrace stops there.
bool WorthRunning(std::string_view script) {
  double total = 0;
  return trace_fuzz::EveryLine(script, [&](std::string_view line) {
    const std::vector<std::string_view> words = trace::Tokens(line);
    if (words.size() < 2) return true;
    const bool wait = words[0] == "wait";
    if (!wait && words[0] != "at" && words[0] != "autoanswer") return true;
    const std::string number(words[1]);
    char* stop = nullptr;
    const double n = std::strtod(number.c_str(), &stop);
    if (stop == number.c_str()) return true;
    if (!(n <= MaxScriptMs)) return false;  // also NaN and infinities
    if (wait && n > 0) total += n;
    return total <= MaxScriptMs;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!WorthRunning(script)) return -1;  // not added to the corpus
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = matchtrace::Run(in, out, err);
  trace_fuzz::CheckEnding(status, err.str(), "matchtrace", matchtrace::ExitOk,
                          matchtrace::ExitBadLine, matchtrace::ExitOutOfDraws);
  const std::string text = out.str();
  std::size_t at = 0;
  long long last = 0;
  unsigned long long nextTick = 1;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    Check(end != std::string::npos, "unfinished output line");
    char* stop = nullptr;
    const long long ms = std::strtoll(text.c_str() + at, &stop, 10);
    Check(stop != text.c_str() + at && *stop == ' ', "line without its time");
    Check(ms >= last, "time went back");
    last = ms;
    const std::string_view rest(stop + 1, text.c_str() + end - (stop + 1));
    if (rest.starts_with("T ")) {
      const std::string head = "T " + std::to_string(nextTick) + " P ";
      Check(rest.starts_with(head), "tick line out of order");
      ++nextTick;
    }
    at = end + 1;
  }
  return 0;
}

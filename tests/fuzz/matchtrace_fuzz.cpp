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

#include "matchtrace.h"

namespace {

constexpr double MaxScriptMs = 30000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Whether the script is worth running, read the way matchtrace reads its
// lines: the waits add up, and no wait, at or automatic answer reaches past
// MaxScriptMs. Anything unreadable counts as nothing; matchtrace stops there.
bool WorthRunning(std::string_view script) {
  double total = 0;
  std::size_t start = 0;
  while (start <= script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    const std::string_view line = script.substr(start, end - start);
    start = end + 1;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::string words[2];
    int count = 0;
    while (i < line.size() && count < 2) {
      std::size_t j = i;
      while (j < line.size() && !IsBlank(line[j])) ++j;
      words[count++] = std::string(line.substr(i, j - i));
      i = j;
      while (i < line.size() && IsBlank(line[i])) ++i;
    }
    if (count < 2) continue;
    const bool wait = words[0] == "wait";
    if (!wait && words[0] != "at" && words[0] != "autoanswer") continue;
    char* stop = nullptr;
    const double n = std::strtod(words[1].c_str(), &stop);
    if (stop == words[1].c_str()) continue;
    if (!(n <= MaxScriptMs)) return false;  // also NaN and infinities
    if (wait && n > 0) total += n;
    if (total > MaxScriptMs) return false;
  }
  return true;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "matchtrace_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!WorthRunning(script)) return -1;  // not added to the corpus
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = matchtrace::Run(in, out, err);
  Check(status == matchtrace::ExitOk || status == matchtrace::ExitBadLine ||
            status == matchtrace::ExitOutOfDraws,
        "unknown exit status");
  const std::string errors = err.str();
  if (status == matchtrace::ExitOk) {
    Check(errors.empty(), "error text on success");
  } else {
    Check(errors.starts_with("matchtrace: ") && errors.find('\n') == errors.size() - 1,
          "not one error line");
  }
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

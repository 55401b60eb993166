#pragma once
// What the trace tools' fuzzers share: a failed property aborts with its name,
// a script is walked line by line (its words are trace::Tokens, as the tools
// read them), and a run ends
// with one of the tool's statuses and, when it failed, exactly one error line
// that names the tool.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace skorvane::trace_fuzz {

inline void Check(bool ok, const char* fuzzer, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", fuzzer, what);
    std::abort();
  }
}

// Calls `each` with every line of the script; stops early when it returns false.
template <typename Each>
bool EveryLine(std::string_view script, Each each) {
  std::size_t start = 0;
  while (start <= script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    if (!each(script.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// The run ended with ok, a bad line or out of draws; no error text on
// success, one line beginning "<tool>: " otherwise.
inline void CheckEnding(int status, const std::string& errors, const char* tool, int ok,
                        int badLine, int outOfDraws) {
  const std::string fuzzer = std::string(tool) + "_fuzz";
  Check(status == ok || status == badLine || status == outOfDraws, fuzzer.c_str(),
        "unknown exit status");
  if (status == ok) {
    Check(errors.empty(), fuzzer.c_str(), "error text on success");
  } else {
    Check(errors.starts_with(std::string(tool) + ": ") && errors.find('\n') == errors.size() - 1,
          fuzzer.c_str(), "not one error line");
  }
}

}  // namespace skorvane::trace_fuzz

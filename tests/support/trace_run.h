#pragma once
// Running a trace tool's engine (simtrace, matchtrace) on a script held in a
// string, and reading the files its cases keep.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace skorvane::testing {

struct TraceResult {
  int status;
  std::string out, err;
};

// `run` is the engine: int(std::istream&, std::ostream& out, std::ostream& err).
template <typename Engine>
TraceResult RunTrace(Engine run, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = run(in, out, err);
  return {status, out.str(), err.str()};
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline int CountLines(const std::string& text) {
  int n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

}  // namespace skorvane::testing

#pragma once
// The words of a trace script line, read the same way by simtrace and
// matchtrace: tokens split at blanks, numbers in strtod syntax that must parse
// whole, whole numbers within a range. A line that does not read throws
// BadLine with the reason.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace skorvane::trace {

struct BadLine {
  std::string reason;
};

// Tokens are separated by spaces, tabs and carriage returns.
bool IsBlank(char c);

std::vector<std::string_view> Tokens(std::string_view line);

// The whole token as a number; a NUL byte inside it does not end it early.
double Number(std::string_view token);

// A whole number within [lo, hi]; `what` names it in the error.
double Whole(std::string_view token, double lo, double hi, const char* what);

// The line has exactly `values` tokens after its command.
void Expect(const std::vector<std::string_view>& tokens, std::size_t values, const char* usage);

}  // namespace skorvane::trace

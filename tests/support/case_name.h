#pragma once
// A test-case name made from a case's description: letters and digits kept,
// every run of other characters turned into one underscore.

#include <cctype>
#include <string>

namespace skorvane {

inline std::string CaseName(const char* what) {
  std::string name;
  for (const char* c = what; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name.push_back(*c);
    } else if (!name.empty() && name.back() != '_') {
      name.push_back('_');
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

template <typename Info>
std::string NameFromWhat(const Info& info) {
  return CaseName(info.param.what);
}

}  // namespace skorvane

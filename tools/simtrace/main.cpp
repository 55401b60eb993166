/*
 * Runs a script from standard input and exits with its status.
 */
#include <iostream>

#include "tools/simtrace/simtrace.h"

int main() {
  std::ios::sync_with_stdio(false);
  const int status = skorvane::simtrace::Run(std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

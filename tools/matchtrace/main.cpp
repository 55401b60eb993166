/*
 * Runs a trace over the standard streams and exits with its status.
 */
#include <iostream>

#include "tools/matchtrace/matchtrace.h"

int main() {
  std::ios::sync_with_stdio(false);
  const int status = skorvane::matchtrace::Run(std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

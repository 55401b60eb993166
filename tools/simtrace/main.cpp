/*
 * Runs simtrace on the standard streams and returns its exit status.
 */
#include <iostream>

#include "simtrace.h"

int main() {
  std::ios::sync_with_stdio(false);
  const int status = simtrace::Run(std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

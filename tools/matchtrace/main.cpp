/*
 * Runs one trace over the standard streams, returning its status.
 */
#include <iostream>

#include "matchtrace.h"

int main() {
  std::ios::sync_with_stdio(false);
  const int status = matchtrace::Run(std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

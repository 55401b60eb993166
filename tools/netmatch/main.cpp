/*
 * Turns the arguments into options and runs one match on the script from standard input; the
 * process ends with the match's status, or with 2 and a usage text when the options do not read.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/netmatch/netmatch.h"

int main(int argc, char** argv) {
  // Has to come before the first use of a stream.
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  skorvane::netmatch::Options options;
  std::string error;
  if (!skorvane::netmatch::ParseOptions(args, options, error)) {
    std::cerr
        << "netmatch: " << error << "\n"
        << "usage: netmatch [--delay MS] [--jitter MS] [--loss PERCENT] [--duplicate PERCENT]\n"
           "                [--reorder PERCENT] [--seed N] [--input-delay TICKS]\n"
           "                [--replay-out FILE] [--udp | --udp-host PORT | --udp-join HOST:PORT]\n"
           "                < SCRIPT\n";
    return skorvane::netmatch::BadScriptStatus;
  }
  const int status = skorvane::netmatch::Run(std::cin, options, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

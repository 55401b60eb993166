// Holds the game's single-instance lock at the path given until it is killed:
// stands in for a running copy of the game that then crashes.

#include <QString>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ui/single_instance.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shell_lock_holder LOCKFILE\n");
    return 2;
  }
  skorvane::ui::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
  if (!instance.Acquire()) {
    std::printf("busy\n");
    std::fflush(stdout);
    return 1;
  }
  std::printf("locked\n");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}

// Holds the game's single-instance lock for the records file given until it is
// killed: stands in for a running copy of the game that then crashes.
// --no-folder-lock takes the lock file alone, as a copy on a file system that
// cannot lock folders does.

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "ui/single_instance.h"

int main(int argc, char** argv) {
  const bool folderLock = !(argc == 3 && std::strcmp(argv[1], "--no-folder-lock") == 0);
  if (argc != (folderLock ? 2 : 3)) {
    std::fprintf(stderr, "usage: shell_lock_holder [--no-folder-lock] RECORDSFILE\n");
    return 2;
  }
  skorvane::ui::SingleInstance instance(QString::fromLocal8Bit(argv[argc - 1]), folderLock);
  switch (instance.Acquire()) {
    case skorvane::ui::SingleInstance::Outcome::Held:
      break;
    case skorvane::ui::SingleInstance::Outcome::HeldByAnother:
      std::printf("busy\n");
      std::fflush(stdout);
      return 1;
    case skorvane::ui::SingleInstance::Outcome::Impossible:
      std::printf("impossible\n");
      std::fflush(stdout);
      return 1;
  }
  std::printf("locked\n");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}

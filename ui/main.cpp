// Skorvane!: the program.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/command_line.h"
#include "ui/start_up.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const skorvane::ui::CommandLine line = skorvane::ui::ParseCommandLine(args);
  if (!line.error.empty()) {
    std::fprintf(stderr, "skorvane: %s\n", line.error.c_str());
    return 2;
  }
  // Qt gets the arguments that are not ours.
  std::vector<char*> qtArgs{argv[0]};
  for (const std::size_t i : line.rest) qtArgs.push_back(argv[i + 1]);
  int qtArgc = static_cast<int>(qtArgs.size());
  qtArgs.push_back(nullptr);
  QApplication app(qtArgc, qtArgs.data());
  QApplication::setApplicationName(QStringLiteral("Skorvane"));
  skorvane::ui::StartUpOptions options;
  options.programFolder = QApplication::applicationDirPath();
  options.seed = line.seed;
  return skorvane::ui::RunGame(options);
}

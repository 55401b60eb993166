// Skorvane!: the program.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/command_line.h"
#include "ui/interface_language.h"
#include "ui/start_up.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const skorvane::ui::CommandLine line = skorvane::ui::ParseCommandLine(args);
  // --version, --help and a refused option are answered before Qt starts, so
  // they need no display.
  if (const auto early = skorvane::ui::EarlyExitFor(line)) {
    std::fputs(early->out.c_str(), stdout);
    std::fputs(early->err.c_str(), stderr);
    return early->status;
  }
  // Qt gets the arguments that are not ours.
  std::vector<char*> qtArgs{argv[0]};
  for (const std::size_t i : line.rest) qtArgs.push_back(argv[i + 1]);
  int qtArgc = static_cast<int>(qtArgs.size());
  qtArgs.push_back(nullptr);
  QApplication app(qtArgc, qtArgs.data());
  QApplication::setApplicationName(QStringLiteral("Skorvane"));
  // The captions' language follows the locale, before any window is built.
  skorvane::ui::InstallInterfaceLanguage();
  skorvane::ui::StartUpOptions options;
  options.programFolder = QApplication::applicationDirPath();
  options.seed = line.seed;
  options.scale = line.scale;
  return skorvane::ui::RunGame(options);
}

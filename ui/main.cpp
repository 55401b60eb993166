// Skorvane!: the program.

#include <QApplication>
#include <string>
#include <vector>

#include "ui/command_line.h"
#include "ui/display_check.h"
#include "ui/interface_language.h"
#include "ui/start_up.h"

int main(int argc, char** argv) {
  const skorvane::ui::CommandLine line =
      skorvane::ui::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // --version, --help and a refused option are answered before Qt starts, so
  // they need no display.
  if (const auto status = skorvane::ui::AnswerEarly(line)) return *status;
  // Qt gets the arguments that are not ours.
  std::vector<char*> qtArgs = skorvane::ui::QtArguments(argv, line);
  // Without a display to open, one line says so before Qt would abort.
  if (skorvane::ui::ReportMissingDisplay(qtArgs)) return 1;
  int qtArgc = static_cast<int>(qtArgs.size()) - 1;
  QApplication app(qtArgc, qtArgs.data());
  QApplication::setApplicationName(QStringLiteral("Skorvane"));
  // The captions' language follows the locale, before any window is built.
  skorvane::ui::InstallInterfaceLanguage();
  skorvane::ui::StartUpOptions options;
  options.programFolder = QApplication::applicationDirPath();
  options.seed = line.seed;
  options.scale = line.scale;
  options.traceHashes = line.traceHashes;
  return skorvane::ui::RunGame(options);
}

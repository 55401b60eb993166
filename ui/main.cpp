// Skorvane!: the program.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/command_line.h"
#include "ui/display_check.h"
#include "ui/game_folders.h"
#include "ui/interface_language.h"
#include "ui/platform_check.h"
#include "ui/qt_messages.h"
#include "ui/start_up.h"
#include "ui/video_export.h"

int main(int argc, char** argv) {
  const skorvane::ui::CommandLine line =
      skorvane::ui::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // --version, --help and a refused option are answered before Qt starts, so
  // they need no display.
  if (const auto status = skorvane::ui::AnswerEarly(line)) return *status;
  // Qt gets the arguments that are not ours.
  std::vector<char*> qtArgs = skorvane::ui::QtArguments(argv, line);
  if (line.action == skorvane::ui::CommandLineAction::ExportVideo) {
    const auto replay = skorvane::ui::ReplayToExport(*line.exportVideo);
    if (!replay) return 2;
    const auto part = skorvane::ui::VideoPartFor(*line.videoOut);
    if (!part) return 1;
    // No display: the window the film is drawn from is never shown, on Qt's
    // offscreen platform unless -platform asks for another.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    skorvane::ui::PrintQtMessagesPrintably();
    int qtArgc = static_cast<int>(qtArgs.size()) - 1;
    QApplication app(qtArgc, qtArgs.data());
    skorvane::ui::InstallInterfaceLanguage();
    return skorvane::ui::ExportVideoCommand(
        *replay, *part, *line.videoOut, line.scale.value_or(1),
        skorvane::ui::GameDataFolder(QApplication::applicationDirPath()));
  }
  // Qt's own warnings are printed escaped, like every text the program prints.
  skorvane::ui::PrintQtMessagesPrintably();
  // A platform plugin that is not installed, or no display to open: one line
  // says so, status 1, before Qt would abort.
  if (skorvane::ui::ReportUnusablePlatform(qtArgs)) return 1;
  if (skorvane::ui::ReportMissingDisplay(qtArgs)) return 1;
  int qtArgc = static_cast<int>(qtArgs.size()) - 1;
  // A plugin that is there but cannot start, or starts without a screen, is
  // told in one line too.
  skorvane::ui::PlatformStart platformStart(skorvane::ui::ProcessPlatformRequest(qtArgs).platform);
  QApplication app(qtArgc, qtArgs.data());
  if (!platformStart.Started(!QGuiApplication::screens().isEmpty())) {
    // Nothing is kept yet: the program ends at once, as the game's own exit
    // does, without tearing down the plugin that found no screen.
    std::fflush(nullptr);
    std::_Exit(1);
  }
  QApplication::setApplicationName(QStringLiteral("Skorvane"));
  // The captions' language follows the locale, before any window is built.
  skorvane::ui::InstallInterfaceLanguage();
  skorvane::ui::StartUpOptions options;
  options.programFolder = QApplication::applicationDirPath();
  options.seed = line.seed;
  options.scale = line.scale;
  options.traceHashes = line.traceHashes;
  options.host = line.host;
  options.join = line.join;
  options.watchReplay = line.watchReplay;
  return skorvane::ui::RunGame(options);
}

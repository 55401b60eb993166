// How fast a replay becomes a film and how much memory that takes: a whole
// match recorded headless, then exported at 1x as the
// program does (VP9 and Opus), timed against the match's own length, with the
// resident memory read as the film goes: it stays flat, whatever the length.
//
//   skorvane_video_bench [OUT.webm]

#include <unistd.h>
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/replay/recorded_rig.h"
#include "ui/game_folders.h"
#include "ui/video_export.h"

namespace {

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The longest match the headless rig records among its first seeds and
  // guard lines: every match it plays is won on goals before the clock runs
  // out, the longest in a hundred seconds or so.
  skorvane::replay::Replay replay;
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    skorvane::replay::RecordedRig rig(seed / 4);
    rig.guardY = 300 + 25.0 * static_cast<double>(seed % 4);
    rig.Recorder().Apply(skorvane::ButtonPress{.over = skorvane::Surface::VisibleRink,
                                               .button = skorvane::Button::Left});
    rig.RunToIdle();
    if (replay.events.empty() || rig.kept.at(0).events.back().ms > replay.events.back().ms)
      replay = rig.kept.at(0);
  }
  const double matchS = static_cast<double>(replay.events.back().ms) / 1000;

  skorvane::ui::VideoExportOptions options;
  options.out =
      argc > 1 ? argv[1]
               : (std::filesystem::temp_directory_path() / "skorvane_video_bench.webm").string();
  options.soundFolder =
      skorvane::ui::GameDataFolder(QApplication::applicationDirPath() + QStringLiteral("/../ui"));
  long atQuarter = 0, most = 0;
  options.progress = [&](double done) {
    const long now = ResidentKb();
    if (atQuarter == 0 && done >= 0.25) atQuarter = now;
    most = std::max(most, now);
    return true;
  };
  const long before = ResidentKb();
  const auto start = std::chrono::steady_clock::now();
  const skorvane::ui::VideoExportResult result = skorvane::ui::ExportVideo(replay, options);
  const double tookS =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (result.status != skorvane::ui::VideoExportResult::Status::Written) {
    std::fprintf(stderr, "video bench: the film was not written: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("video export: match %.1f s, %lld pictures, exported in %.2f s: %.1fx real time\n",
              matchS, static_cast<long long>(result.pictures), tookS, matchS / tookS);
  std::printf(
      "video export: resident %ld kB before, %ld kB at a quarter, %ld kB at most; "
      "file %lld kB\n",
      before, atQuarter, most,
      static_cast<long long>(std::filesystem::file_size(options.out) / 1024));
  if (argc <= 1) std::filesystem::remove(options.out);
  return 0;
}

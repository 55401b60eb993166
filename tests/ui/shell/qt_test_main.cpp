// One QApplication for every test of the shell, on the offscreen platform,
// with a screen large enough for the game at every zoom.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The offscreen platform's screen, described in a file of its own.
std::string LargeScreenConfig() {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("skorvane-shell-screen-" + std::to_string(getpid()) + ".json");
  std::ofstream(path) << R"({"screens": [{"name": "Large", "x": 0, "y": 0, "width": 2560,)"
                         R"( "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  return path.string();
}

}  // namespace

int main(int argc, char** argv) {
  // The windows are never put on a real screen, also when the tests are
  // listed at build time outside ctest's environment.
  std::string config;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
      qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
    config = LargeScreenConfig();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  }
  QApplication app(argc, argv);
  if (!config.empty()) std::filesystem::remove(config);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

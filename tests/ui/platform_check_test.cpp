// Before Qt starts: whether the platform plugin asked for is installed, read
// from the plugins' own metadata; while it starts: Qt's messages held back,
// and a plugin that cannot start told in one line with status 1 where Qt would
// abort. Every name shown is escaped.

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/platform_check.h"
#include "ui/qt_messages.h"

namespace skorvane::ui {
namespace {

const std::vector<std::string> Installed = {"eglfs", "minimal", "offscreen", "xcb"};
constexpr const char* There = "; installed: eglfs, minimal, offscreen, xcb";

TEST(PlatformCheckTest, RefusesOnlyAPlatformNoneOfWhosePluginsIsInstalled) {
  const struct {
    const char* what;
    std::string platform;
    const char* namedBy;
    std::vector<std::string> installed;
    std::string problem;  // empty: none
  } cases[] = {
      {"Qt's default", "", "QT_QPA_PLATFORM", Installed, ""},
      {"an installed plugin", "offscreen", "QT_QPA_PLATFORM", Installed, ""},
      {"in capitals, as Qt lowers it", "OffScreen", "QT_QPA_PLATFORM", Installed, ""},
      {"with the plugin's arguments", "xcb:foo=bar", "-platform", Installed, ""},
      {"a list whose second is installed", "wayland;xcb", "QT_QPA_PLATFORM", Installed, ""},
      {"empty entries skipped", ";;minimal;", "QT_QPA_PLATFORM", Installed, ""},
      {"nothing installed to judge by", "garbage", "QT_QPA_PLATFORM", {}, ""},
      {"a plugin not installed", "garbage", "QT_QPA_PLATFORM", Installed,
       std::string("skorvane: the platform plugin 'garbage' (named by QT_QPA_PLATFORM) cannot be "
                   "used: it is not installed") +
           There},
      {"a list none of which is installed", "wayland;garbage:x=1", "-platform", Installed,
       std::string("skorvane: none of the platform plugins 'wayland', 'garbage' (named by "
                   "-platform) can be used: they are not installed") +
           There},
      {"a platform naming no plugin", ";:x=1", "QT_QPA_PLATFORM", Installed,
       std::string("skorvane: the platform ';:x=1' (named by QT_QPA_PLATFORM) names no platform "
                   "plugin") +
           There},
      {"a name that would drive the terminal", "gar\x1b[31mbage\r\nPROVED", "QT_QPA_PLATFORM",
       Installed,
       std::string("skorvane: the platform plugin 'gar\\x1B[31mbage\\x0D\\x0APROVED' (named by "
                   "QT_QPA_PLATFORM) cannot be used: it is not installed") +
           There},
      {"an installed key that would",
       "garbage",
       "QT_QPA_PLATFORM",
       {"o\x1b[2Jk"},
       "skorvane: the platform plugin 'garbage' (named by QT_QPA_PLATFORM) cannot be used: it is "
       "not installed; installed: o\\x1B[2Jk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlatformRequest request{.platform = c.platform, .namedBy = c.namedBy, .pluginFolder = {}};
    EXPECT_EQ(PlatformProblem(request, c.installed), c.problem);
  }
}

TEST(PlatformCheckTest, QtsOptionsNameThePlatformAndItsPluginFolderOverTheEnvironment) {
  std::string program = "skorvane", platform = "-platform", minimal = "minimal",
              folderOption = "--platformpluginpath", folder = "/opt/plugins";
  const std::vector<char*> args = {program.data(),      platform.data(), minimal.data(),
                                   folderOption.data(), folder.data(),   nullptr};
  const PlatformRequest request = ProcessPlatformRequest(args);
  EXPECT_EQ(request.platform, "minimal");
  EXPECT_EQ(request.namedBy, "-platform");
  EXPECT_EQ(request.pluginFolder, "/opt/plugins");
  // Qt looks in the named folder first, then in its own plugins folder.
  const std::vector<std::string> folders = PlatformFolders(request);
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), "/opt/plugins");
  const std::string own =
      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
  EXPECT_NE(std::find(folders.begin(), folders.end(), own), folders.end());
}

// A plugin is known by the keys in its metadata, not by its file's name; a
// file that only looks like a library is none.
class InstalledPlatformsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("skorvane_platforms_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(InstalledPlatformsTest, KeysComeFromThePluginsMetadata) {
  const std::filesystem::path own =
      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
  const std::vector<std::string> system = InstalledPlatforms({own.string()});
  // These tests run on the offscreen plugin.
  EXPECT_NE(std::find(system.begin(), system.end(), "offscreen"), system.end());

  std::ofstream(folder_ / "libqfake.so") << "not a library";
  std::ofstream(folder_ / "README") << "neither";
  EXPECT_EQ(InstalledPlatforms({folder_.string()}), std::vector<std::string>{});
  std::filesystem::copy_file(own / "libqoffscreen.so", folder_ / "libqrenamed.so");
  EXPECT_EQ(InstalledPlatforms({folder_.string(), "/no/such/folder"}),
            std::vector<std::string>{"offscreen"});
}

TEST(PlatformStartTest, TheLineNamesThePluginWhyAndWhatQtSaidEscaped) {
  const struct {
    const char* what;
    std::string platform;
    std::vector<std::string> messages;
    std::string why, line;
  } cases[] = {
      {"a fatal message",
       "eglfs",
       {},
       "Could not find DRM device!",
       "skorvane: the platform plugin 'eglfs' cannot be started: Could not find DRM device!"},
      {"Qt's messages before",
       "",
       {"one", "two"},
       "",
       "skorvane: Qt's default platform plugin cannot be started; Qt said: one; two"},
      {"a list, with the plugin's arguments",
       "xcb;linuxfb:fb=/dev/fb9",
       {"no fb"},
       "no screen",
       "skorvane: none of the platform plugins in 'xcb;linuxfb:fb=/dev/fb9' can be started: no "
       "screen; Qt said: no fb"},
      {"names and messages that would drive the terminal",
       "egl\x1b[2Jfs",
       {"a\r\nPROVED"},
       "b\x07",
       "skorvane: the platform plugin 'egl\\x1B[2Jfs' cannot be started: b\\x07; Qt said: "
       "a\\x0D\\x0APROVED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StartFailureLine(c.platform, c.messages, c.why), c.line);
  }
}

// Qt's messages while the platform starts wait for it; then they, and those
// after, are printed escaped, one line each.
TEST(PlatformStartTest, QtsMessagesAreHeldWhileThePlatformStartsAndPrintedEscaped) {
  PrintQtMessagesPrintably();
  {
    PlatformStart start("offscreen");
    ::testing::internal::CaptureStderr();
    qWarning("held \x1b[2J\nline");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(start.Started(true));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "held \\x1B[2J\\x0Aline\n");
  }
  {
    PlatformStart start("linuxfb");
    qWarning("linuxfb: Failed to initialize screen");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(start.Started(false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "skorvane: the platform plugin 'linuxfb' cannot be started: it has no screen to "
              "show the game on; Qt said: linuxfb: Failed to initialize screen\n");
  }
  ::testing::internal::CaptureStderr();
  qWarning("after\x1b]0;t\x07");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\\x1B]0;t\\x07\n");
  qInstallMessageHandler(nullptr);
}

// Makes a Qt application on a platform with no plugin, as the game makes its
// own: under a PlatformStart.
void StartOnAPlatformWithNoPlugin() {
  PrintQtMessagesPrintably();
  PlatformStart start("garbage");
  std::string program = "skorvane", option = "-platform", name = "garbage";
  char* argv[] = {program.data(), option.data(), name.data(), nullptr};
  int argc = 3;
  QGuiApplication app(argc, argv);
  std::_Exit(7);  // not reached: Qt cannot start without a platform
}

// Qt's own fatal end while the platform starts -- here no plugin of the name,
// as the check before would have said -- ends the program with status 1 and
// the one line, where Qt would abort with status 134.
TEST(PlatformStartDeathTest, QtsFatalEndWhileStartingIsOneLineAndStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartOnAPlatformWithNoPlugin(), ::testing::ExitedWithCode(1),
              "^skorvane: the platform plugin 'garbage' cannot be started; Qt said: [^\n]*Could "
              "not find the Qt platform plugin \"garbage\"[^\n]*\n$");
}

}  // namespace
}  // namespace skorvane::ui

// Replay files from anywhere: each hostile path and each text that is no
// replay of this build's is refused at once with its own words (never waited
// on: a FIFO with no writer is refused, not read), a good one reads; a match
// between two players is watched from this machine's player's side; and Game >
// Open Replay… watches the file chosen, or says why not, only while no match
// is in progress.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include <gtest/gtest.h>

#include "replay/replay_text.h"
#include "tests/replay/recorded_rig.h"
#include "tests/support/case_name.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/replay_file.h"

namespace skorvane::ui {
namespace {

using testing::ShellHarness;

// A short match of the computer's, cut by Start.
const replay::Replay& Match() {
  static const replay::Replay match = [] {
    replay::RecordedRig rig(5);
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.Scheduler().Advance(1500);
    rig.Recorder().Apply(StartCommand{});
    return rig.kept.at(0);
  }();
  return match;
}

std::string Text(const replay::Replay& replay) { return replay::WriteReplayText(replay); }

// One hostile kind of path: how it is laid out in `folder` (given the path),
// and what it must be refused as.
struct Hostile {
  const char* what;
  std::function<void(const std::filesystem::path&)> make;
  ReplayFileProblem problem;
  const char* words;  // a part of the sentence, in the source language
  bool needsNonRoot = false;
};
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.what; }

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

const Hostile Hostiles[] = {
    {"nothing there", [](const auto&) {}, ReplayFileProblem::Missing, "ファイルはありません"},
    {"a link to nothing",
     [](const auto& p) { std::filesystem::create_symlink(p.string() + ".gone", p); },
     ReplayFileProblem::Missing, "ファイルはありません"},
    {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
     ReplayFileProblem::Folder, "フォルダです"},
    {"a FIFO with no writer", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     ReplayFileProblem::NotAFile, "普通のファイルではありません"},
    {"a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
     ReplayFileProblem::NotAFile, "普通のファイルではありません"},
    {"a loop of links",
     [](const auto& p) {
       std::filesystem::create_symlink(p.string() + ".b", p);
       std::filesystem::create_symlink(p, p.string() + ".b");
     },
     ReplayFileProblem::LinkLoop, "輪になって"},
    {"a file too large",
     [](const auto& p) {
       Write(p, "");
       std::filesystem::resize_file(p, replay::MaxReplayBytes + 1);  // sparse
     },
     ReplayFileProblem::TooLarge, "大きすぎます"},
    {"a file not this user's to read",
     [](const auto& p) {
       Write(p, Text(Match()));
       std::filesystem::permissions(p, std::filesystem::perms::none);
     },
     ReplayFileProblem::NoAccess, "権限がありません", true},
    {"an empty file", [](const auto& p) { Write(p, ""); }, ReplayFileProblem::Empty,
     "空のファイル"},
    {"a letter", [](const auto& p) { Write(p, "Dear friend,\n"); }, ReplayFileProblem::NotAReplay,
     "試合の記録ではありません"},
    {"a newer format",
     [](const auto& p) {
       std::string text = Text(Match());
       text.replace(0, text.find('\n'), "skorvane-replay 99");
       Write(p, text);
     },
     ReplayFileProblem::Newer, "形式 99"},
    {"a file cut short", [](const auto& p) { Write(p, Text(Match()).substr(0, 300)); },
     ReplayFileProblem::Damaged, "途中で切れています"},
    {"a call the rules refuse",
     [](const auto& p) {
       replay::Replay replay = Match();
       const replay::Event open{.ms = 0, .input = skorvane::RecordsCommand{}};
       replay.events.insert(replay.events.begin() + 1, replay::MaxOpenWindows + 1, open);
       Write(p, Text(replay));
     },
     ReplayFileProblem::RulesRefuse, "別のビルド"},
    {"another build's rules (an end it does not come to)",
     [](const auto& p) {
       replay::Replay replay = Match();
       replay.claim.playerScore += 3;
       Write(p, Text(replay));
     },
     ReplayFileProblem::OtherRules, "記録どおりに終わりません"},
};

class HostileFileTest : public ::testing::TestWithParam<Hostile> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    path_ = std::filesystem::path(folder_.path().toStdString()) / "shared match.replay";
  }
  QTemporaryDir folder_;
  std::filesystem::path path_;
};

TEST_P(HostileFileTest, IsRefusedAtOnceWithItsOwnWords) {
  const Hostile& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  c.make(path_);
  // Never waited on: a read stuck on the FIFO would not come back.
  auto opened = std::async(std::launch::async, [this] { return OpenReplayFile(path_.string()); });
  if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // lets a stuck reader go
    if (writer >= 0) ::close(writer);
    FAIL() << "the game waited on " << c.what;
  }
  const OpenedReplay result = opened.get();
  EXPECT_EQ(result.problem, c.problem);
  EXPECT_TRUE(result.words.contains(QString::fromUtf8(c.words))) << result.words.toStdString();
  EXPECT_TRUE(result.words.contains(QStringLiteral("shared match.replay")))
      << "the sentence does not name the file: " << result.words.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, HostileFileTest, ::testing::ValuesIn(Hostiles),
                         NameFromWhat<::testing::TestParamInfo<Hostile>>);

TEST(ReplayFile, AGoodFileReadsWholeAndAFileNameIsShownEscaped) {
  QTemporaryDir folder;
  const std::string good = folder.path().toStdString() + "/good.replay";
  Write(good, Text(Match()));
  const OpenedReplay opened = OpenReplayFile(good);
  EXPECT_EQ(opened.problem, ReplayFileProblem::None) << opened.words.toStdString();
  EXPECT_EQ(opened.replay.events.size(), Match().events.size());
  const std::string named = folder.path().toStdString() + "/\x1b]0;owned\x07.replay";
  Write(named, "not a replay\n");
  const QString words = OpenReplayFile(named).words;
  EXPECT_FALSE(words.contains(QChar(0x1b))) << words.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("\\x1B]0;owned\\x07"))) << words.toStdString();
  // A name with placeholders of its own takes none of the sentence's numbers.
  const std::string placeholders = folder.path().toStdString() + "/%2 %3.replay";
  std::string newer = Text(Match());
  newer.replace(0, newer.find('\n'), "skorvane-replay 99");
  Write(placeholders, newer);
  const QString said = OpenReplayFile(placeholders).words;
  EXPECT_TRUE(said.contains(QStringLiteral("/%2 %3.replay"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("形式 99"))) << said.toStdString();
}

// The side of a match between two players a file from elsewhere plays from.
struct SideCase {
  const char* what;
  std::optional<std::string> ownName;
  replay::PlayedSide side;
  const char* named;  // the player the words name first
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.what; }

const SideCase SideCases[] = {
    {"this machine's player hosted", "Mika", replay::PlayedSide::Host, "Mika"},
    {"this machine's player joined", "Jo", replay::PlayedSide::Guest, "Jo"},
    {"neither name is this machine's", "Sam", replay::PlayedSide::Host, "Mika"},
    {"no name kept", std::nullopt, replay::PlayedSide::Host, "Mika"},
    {"a name in another case is another", "mika", replay::PlayedSide::Host, "Mika"},
};

class SideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideTest, IsThisMachinesPlayersElseTheHostsAndIsSaid) {
  const SideChoice choice = ChooseSide({.hostName = "Mika", .guestName = "Jo"}, GetParam().ownName);
  EXPECT_EQ(choice.side, GetParam().side);
  EXPECT_TRUE(choice.words.startsWith(QString::fromUtf8(GetParam().named)))
      << choice.words.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sides, SideTest, ::testing::ValuesIn(SideCases),
                         NameFromWhat<::testing::TestParamInfo<SideCase>>);

TEST(ReplayFile, BothPlayersOfOneNamePlayFromTheHostsSide) {
  EXPECT_EQ(ChooseSide({.hostName = "Kim", .guestName = "Kim"}, "Kim").side,
            replay::PlayedSide::Host);
}

// Game > Open Replay…, the file chosen by the test in place of the dialog.
class OpenReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = &harness_.Open([this](ShellOptions& options) {
      options.chooseReplayFile = [this] {
        ++asked_;
        return chosen_;
      };
    });
  }
  // Opens the Game menu and says whether Open Replay is offered.
  bool Offered() {
    QMenu* menu = game_->Window().findChild<QMenu*>(QStringLiteral("gameMenu"));
    emit menu->aboutToShow();
    const bool enabled = ActionNamed(*game_, "openReplayAction").isEnabled();
    emit menu->aboutToHide();
    return enabled;
  }
  // Ctrl+O's command, as the menu gives it; runs until the replay, stopped a
  // while in after `during`, or the box that says why not has come and gone.
  void Open(const std::function<void()>& during = {}) {
    bool looked = false;
    QTimer::singleShot(300, [this, &looked, during] {
      looked = true;
      if (!game_->Viewer().Watching()) return;
      watched_ = true;
      if (during) during();
      game_->Viewer().Stop();
    });
    ActionNamed(*game_, "openReplayAction").trigger();
    EXPECT_TRUE(testing::ProcessUntil(
        [this, &looked] { return looked && !game_->Viewer().Watching(); }, 10000));
  }

  ShellHarness harness_;
  GameShell* game_ = nullptr;
  std::optional<std::string> chosen_;
  int asked_ = 0;
  bool watched_ = false;
};

TEST_F(OpenReplayTest, TheFileChosenPlaysInTheWindow) {
  const std::string path = harness_.Folder().toStdString() + "/from a friend.replay";
  Write(path, Text(Match()));
  chosen_ = path;
  EXPECT_TRUE(Offered());
  bool notice = false;
  Open([this, &notice] { notice = !game_->Window().ReplayNotice().isHidden(); });
  EXPECT_EQ(asked_, 1);
  EXPECT_TRUE(watched_);
  EXPECT_TRUE(notice);
  EXPECT_EQ(game_->Match().State().PlayState, PlayStatus::Idle);
}

TEST_F(OpenReplayTest, AHostileFileChosenIsSaidInABoxAndNothingPlays) {
  const std::string path = harness_.Folder().toStdString() + "/fifo.replay";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  chosen_ = path;
  testing::ModalScript script;
  script.ThenOk();
  Open();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_TRUE(script.Seen()[0].contains(QStringLiteral("普通のファイルではありません")))
      << script.Seen()[0].toStdString();
  EXPECT_FALSE(watched_);
  // A cancelled dialog does nothing.
  chosen_.reset();
  Open();
  EXPECT_EQ(asked_, 2);
  EXPECT_FALSE(watched_);
}

TEST_F(OpenReplayTest, NotOfferedNorOpenedOverAMatch) {
  const std::string path = harness_.Folder().toStdString() + "/good.replay";
  Write(path, Text(Match()));
  chosen_ = path;
  game_->Inputs().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  ASSERT_NE(game_->Match().State().PlayState, PlayStatus::Idle);
  EXPECT_FALSE(Offered());
  EXPECT_FALSE(game_->MayOpenReplay());
  game_->OpenReplay(path);  // a second copy's, or the command line's
  ActionNamed(*game_, "openReplayAction").trigger();
  testing::ProcessUntil([] { return false; }, 100);
  EXPECT_EQ(asked_, 0);
  EXPECT_FALSE(game_->Viewer().Watching());
}

}  // namespace
}  // namespace skorvane::ui

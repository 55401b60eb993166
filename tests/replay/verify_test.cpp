// skorvane --verify-replay's work: a true replay is proved (0), a doctored
// one is not (1), a file that cannot be read is refused (2).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "replay/recorded_rig.h"
#include "replay/replay_text.h"
#include "replay/verify.h"

namespace skorvane::replay {
namespace {

// Records one match through the rig, writes it as text and runs VerifyReplay on that text and on
// altered copies of it. Write puts each text on disk, and Verify passes the path on with two
// temporary streams that Read turns into strings, so a check sees the status and both outputs
// together. The files live in a folder made before the test and removed with its contents
// afterwards.
class VerifyReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("skorvane_verify_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is used.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  struct Run {
    int status;
    std::string out, err;
  };
  static Run Verify(const std::string& path) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Braces evaluate their elements left to right, so VerifyReplay has finished writing before
    // either stream is read.
    Run run{VerifyReplay(path, out, err), Read(out), Read(err)};
    return run;
  }
  static std::string Read(std::FILE* file) {
    std::string text;
    std::rewind(file);
    // An int keeps EOF apart from a byte of 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  }

  std::filesystem::path folder_;
};

TEST_F(VerifyReplayTest, ATrueReplayIsProvedADoctoredOneIsNotAnUnreadableOneIsRefused) {
  RecordedRig rig(9);
  rig.Recorder().OnButtonPressed(Surface::VisibleRink, Button::Left);
  rig.RunToIdle();
  const Replay& replay = rig.kept.at(0);
  const std::string text = WriteReplayText(replay);

  const Run proved = Verify(Write("true.replay", text));
  EXPECT_EQ(proved.status, 0) << proved.out << proved.err;
  EXPECT_NE(proved.out.find("level 0\n"), std::string::npos) << proved.out;
  EXPECT_NE(proved.out.find("score " + std::to_string(replay.claim.playerScore) + " - " +
                            std::to_string(replay.claim.opponentScore)),
            std::string::npos)
      << proved.out;
  EXPECT_NE(proved.out.find("time left " + replay.claim.timeLeft), std::string::npos);
  EXPECT_NE(proved.out.find("PROVED"), std::string::npos);

  // A better score claimed than was played.
  Replay boasted = replay;
  // Only the claim changes; the events still play the recorded match, so the two have to disagree.
  boasted.claim.playerScore = 7;
  boasted.claim.opponentScore = 0;
  boasted.claim.end = MatchEnd::Win;
  const Run claimed = Verify(Write("boasted.replay", WriteReplayText(boasted)));
  EXPECT_EQ(claimed.status, 1) << claimed.out;
  EXPECT_NE(claimed.out.find("NOT PROVED"), std::string::npos) << claimed.out;

  // The pointer kept in a corner for a while: the same claim, another match.
  Replay moved = replay;
  for (Event& e : moved.events) {
    // Both bounds are exclusive: a move at 5000 ms keeps its place, one at 5001 goes to (20, 380).
    if (e.kind == EventKind::Move && e.ms > 5000 && e.ms < 9000) {
      e.x = 20;
      e.y = 380;
    }
  }
  const Run doctored = Verify(Write("moved.replay", WriteReplayText(moved)));
  EXPECT_EQ(doctored.status, 1) << doctored.out;

  const Run missing = Verify((folder_ / "none.replay").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
  // This file opens but its text is cut short; it shares status 2 with the missing one, and the
  // message tells them apart.
  const Run cut = Verify(Write("cut.replay", text.substr(0, text.size() / 2)));
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.err.find("not a replay this game can play"), std::string::npos) << cut.err;
}

}  // namespace
}  // namespace skorvane::replay

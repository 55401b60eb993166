// skorvane --verify-replay's work: a true replay is proved (0), a doctored
// one is not (1), a file that cannot be read is refused (2).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "records/printable_text.h"
#include "replay/replay_text.h"
#include "replay/verify.h"
#include "tests/replay/hostile_texts.h"
#include "tests/replay/recorded_rig.h"

namespace skorvane::replay {
namespace {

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
    std::string path = (folder_ / name).string();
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

  // Each line as it is printed: nothing in it a terminal would act on.
  static void ExpectPrintableLines(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      EXPECT_EQ(Printable(line), line) << "a line a terminal would act on: " << line;
      start = end + 1;
    }
  }
  // The lines that begin with `verdict`.
  static int LinesBeginningWith(const std::string& text, const std::string& verdict) {
    int count = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
      if (text.compare(at, verdict.size(), verdict) == 0) ++count;
      if (text.find('\n', at) == std::string::npos) break;
    }
    return count;
  }

  static Replay Recorded() {
    RecordedRig rig(9);
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.RunToIdle();
    return rig.kept.at(0);
  }

  std::filesystem::path folder_;
};

TEST_F(VerifyReplayTest, TextsOfTheFileNeverForgeAVerdictNorDriveTheTerminal) {
  const Replay replay = Recorded();
  for (const std::string& hostile : Hostile) {
    SCOPED_TRACE(Printable(hostile));
    // Claimed as the time left and as the record set: both are printed, under "claimed".
    Replay claimed = replay;
    claimed.claim.timeLeft = hostile;
    claimed.claim.record = "7-0  0:10 " + hostile;
    const Run run = Verify(Write("claimed.replay", WriteReplayText(claimed)));
    EXPECT_EQ(run.status, 1) << run.out;
    ExpectPrintableLines(run.out);
    EXPECT_NE(run.out.find("  time left " + Printable(hostile) + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  record 7-0  0:10 " + Printable(hostile) + "\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(LinesBeginningWith(run.out, "PROVED"), 0) << run.out;
    EXPECT_EQ(LinesBeginningWith(run.out, "NOT PROVED"), 1) << run.out;
    EXPECT_TRUE(run.out.ends_with("NOT PROVED: the match does not end as the file claims\n"))
        << run.out;
  }
}

// The reader's refusals quote the file's words; they are printed escaped, on
// the one line of the refusal, and nothing goes to the verdict's stream.
TEST_F(VerifyReplayTest, ARefusalQuotingTheFileIsOneLineOfPrintableText) {
  const std::string text = WriteReplayText(Recorded());
  const std::size_t done = text.rfind("done\n");
  ASSERT_NE(done, std::string::npos);
  const std::size_t end = text.find("\nend ");
  ASSERT_NE(end, std::string::npos);
  const struct {
    const char* what;
    std::string text;
    std::string quoted;  // as the refusal shows it
  } cases[] = {
      {"a quoted first word with a line break",
       text.substr(0, done) + "\"\\r\\nPROVED: fake line\\x1B[2J\"\n",
       "'\\x0D\\x0APROVED: fake line\\x1B[2J'"},
      {"a bare word with U+202E, C1 and DEL",
       text.substr(0, end + 5) + "\xE2\x80\xAEniw\xC2\x9B\x7F" +
           text.substr(text.find(' ', end + 5)),
       "'\\u{202E}niw\\xC2\\x9B\\x7F'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Run run = Verify(Write("refused.replay", c.text));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    ExpectPrintableLines(run.err);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.quoted), std::string::npos) << run.err;
  }
}

// The replay's own path, named on the command line, is shown escaped too.
TEST_F(VerifyReplayTest, APathWithControlCharactersIsShownEscaped) {
  const std::string name = "x\x1B]0;t\x07\nPROVED: \xE2\x80\xAE.replay";
  const std::string shown = (folder_ / "x\\x1B]0;t\\x07\\x0APROVED: \\u{202E}.replay").string();
  const Run missing = Verify((folder_ / name).string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "skorvane: cannot read the replay " + shown + ": " + std::strerror(ENOENT) + "\n");
  const Run cut = Verify(Write(name, "skorvane-replay 1\n"));
  EXPECT_EQ(cut.status, 2);
  EXPECT_TRUE(cut.err.starts_with("skorvane: " + shown + " is not a replay this game can play: "))
      << cut.err;
  ExpectPrintableLines(cut.err);
}

// A FIFO or a folder named as the replay is refused at once: nothing is read
// but a regular file, and opening one never waits for a writer.
TEST_F(VerifyReplayTest, OnlyARegularFileIsReadAndAFifoNeverBlocks) {
  const std::string fifo = (folder_ / "pipe.replay").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, folder_.string()}) {
    SCOPED_TRACE(path);
    auto run = std::async(std::launch::async, [&path] { return Verify(path); });
    if (run.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "the verification waits on " << path;
      // Let a reader stuck on the FIFO see its end, so that the test ends.
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    }
    const Run refused = run.get();
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "skorvane: cannot read the replay " + path + ": not a regular file\n");
  }
}

TEST_F(VerifyReplayTest, ATrueReplayIsProvedADoctoredOneIsNotAnUnreadableOneIsRefused) {
  RecordedRig rig(9);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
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
  boasted.claim.playerScore = 7;
  boasted.claim.opponentScore = 0;
  boasted.claim.end = MatchEnd::Win;
  const Run claimed = Verify(Write("boasted.replay", WriteReplayText(boasted)));
  EXPECT_EQ(claimed.status, 1) << claimed.out;
  EXPECT_NE(claimed.out.find("NOT PROVED"), std::string::npos) << claimed.out;

  // The pointer kept in a corner for a while: the same claim, another match.
  Replay moved = replay;
  for (Event& e : moved.events) {
    auto* move = std::get_if<PointerMove>(&e.input);
    if (move != nullptr && e.ms > 5000 && e.ms < 9000) {
      move->x = 20;
      move->y = 380;
    }
  }
  const Run doctored = Verify(Write("moved.replay", WriteReplayText(moved)));
  EXPECT_EQ(doctored.status, 1) << doctored.out;

  const Run missing = Verify((folder_ / "none.replay").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
  const Run cut = Verify(Write("cut.replay", text.substr(0, text.size() / 2)));
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.err.find("not a replay this game can play"), std::string::npos) << cut.err;
}

}  // namespace
}  // namespace skorvane::replay

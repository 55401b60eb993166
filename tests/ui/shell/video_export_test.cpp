// A replay as a film: the pictures decoded from a lossless export are the
// window's own at their ticks, pixel for pixel, each box standing at most two
// seconds; the sound track has each cue at its tick; a replay that cannot be
// read or played is refused through --export-video with the reader's words;
// a film that cannot be written, or is cancelled, leaves nothing behind.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/headless/headless_ports.h"
#include "records/printable_text.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "replay/verify.h"
#include "tests/replay/hostile_texts.h"
#include "tests/replay/recorded_rig.h"
#include "tests/ui/shell/webm_reader.h"
#include "ui/cue_track.h"
#include "ui/rink_renderer.h"
#include "ui/sprite_sheet.h"
#include "ui/video_export.h"
#include "ui/webm_writer.h"

namespace skorvane::ui {
namespace {

constexpr int FrameMs = 25;
constexpr std::int64_t BoxDwellMs = 3000;  // longer than a film lets a box stand
constexpr std::int64_t SamplesPerMs = VideoSampleRate / 1000;

// A match played for `ms`, then the level changed, each box standing
// recorded for three seconds over the match: a goal's, the level change's
// and one over it.
replay::Replay PlayedThenLevel(std::int64_t ms = 8000) {
  replay::RecordedRig rig(9);
  rig.SetBoxDwell(BoxDwellMs);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(ms);
  rig.Recorder().Apply(LevelCommand{3});
  return rig.kept.at(0);
}

// What the rules drew and sounded up to a moment of the replay, played on
// their own renderer with nothing else of the window's.
class Upto final : public replay::PlaybackView, public SoundCues {
 public:
  explicit Upto(std::int64_t ms) : ms_(ms), renderer_((InitUiResources(), LoadSpriteSheet())) {}

  void Play(const replay::Replay& replay) {
    replay::PlaybackOutside outside{
        .labels = labels_.Refs(), .drawing = renderer_, .sounds = *this, .view = this};
    outside.readyContext = &renderer_;
    outside.ready = [](void* context, const RinkModel& model) {
      RinkModel scene = model;
      PlaceForMatchStart(scene, RinkWidth, RinkHeight);
      static_cast<RinkRenderer*>(context)->ResetRinkImage(scene);
    };
    replay::PlayBack(replay, outside);
  }

  bool WaitUntil(std::int64_t ms) override {
    now_ = ms;
    return ms <= ms_;
  }
  // The outermost boxes and windows: the film shows those over it as it
  // shows them, the outermost's two seconds their limit too.
  void BoxShown(std::string_view) override { Opened(); }
  void WindowShown(replay::RecordedWindow, const Records&) override { Opened(); }
  void Closed(std::optional<std::string_view>) override {
    if (--open_ == 0) boxes.back().answered = now_;
  }
  void Play(SoundCue cue) override { cues.push_back({now_, cue}); }

  // Whether a label over the rink shows: the oracle has none of their pixels.
  bool RinkBare() {
    for (MatchLabel label :
         {MatchLabel::IdlePrompt, MatchLabel::PauseNotice, MatchLabel::CountdownDigit}) {
      if (labels_[label].visible) return false;
    }
    return true;
  }
  const QImage& Rink() const { return renderer_.VisibleRink(); }

  // The film's time of the replay's `ms`: each box's wait beyond two
  // seconds left out. None inside a box as the film shows it.
  struct Box {
    std::int64_t opened, answered;
  };
  std::vector<Box> boxes;

  struct Cue {
    std::int64_t ms;
    SoundCue cue;
  };
  std::vector<Cue> cues;

 private:
  std::int64_t ms_;
  void Opened() {
    if (open_++ == 0) boxes.push_back({now_, now_});
  }

  std::int64_t now_ = 0;
  int open_ = 0;
  headless::HeadlessLabels labels_;
  RinkRenderer renderer_;
};

class VideoExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("skorvane_video_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::vector<std::string> Listing(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  struct Run {
    int status = -1;
    std::string err;
  };
  // The program with `args`; `asNobody` drops to the user nobody first.
  Run Program(const std::vector<std::string>& args, bool asNobody = false) {
    const std::string errPath = (folder_ / "stderr.txt").string();
    std::vector<std::string> argv;
    if (asNobody) argv = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    argv.push_back(SKORVANE_PROGRAM);
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t child = ::fork();
    if (child == 0) {
      std::freopen(errPath.c_str(), "w", stderr);
      std::vector<char*> raw;
      raw.reserve(argv.size() + 1);
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::execvp(raw[0], raw.data());
      ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    Run run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    std::ifstream in(errPath, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(errPath);
    return run;
  }

  std::filesystem::path folder_;
};

// Where the film stands at its time `filmMs`: the replay's time there, or
// inside a box as the film shows it (none).
std::optional<std::int64_t> ReplayTimeOf(std::int64_t filmMs, const std::vector<Upto::Box>& boxes) {
  std::int64_t cut = 0;  // the replay's time the film has left out so far
  for (const Upto::Box& box : boxes) {
    const std::int64_t opened = box.opened - cut;
    const std::int64_t stood = std::min<std::int64_t>(box.answered - box.opened, 2000);
    if (filmMs < opened) break;
    if (filmMs < opened + stood) return std::nullopt;
    cut += box.answered - box.opened - stood;
  }
  return filmMs + cut;
}

TEST_F(VideoExportTest, ThePicturesAreTheWindowsAtEachTickAndABoxStandsTwoSeconds) {
  const replay::Replay replay = PlayedThenLevel(40000);
  Upto whole(replay.events.back().ms);
  whole.Play(replay);
  ASSERT_GE(whole.boxes.size(), 2U) << "a goal's box and the level change's, a box over it";
  ASSERT_EQ(whole.boxes.front().answered - whole.boxes.front().opened, BoxDwellMs);
  std::int64_t cut = 0;
  for (const Upto::Box& box : whole.boxes) {
    ASSERT_EQ(box.opened % FrameMs, 0) << "the rig's calls come on the ticks' times";
    cut += std::max<std::int64_t>(box.answered - box.opened - 2000, 0);
  }
  const std::int64_t firstBox = whole.boxes.front().opened / FrameMs;

  std::map<std::int64_t, QImage> made;
  VideoExportOptions options;
  options.out = (folder_ / "film.webm").string();
  options.lossless = true;
  options.soundFolder = QString::fromUtf8(SKORVANE_SOUNDS);
  options.pictureMade = [&](std::int64_t k, const QImage& picture) {
    if (k % 7 == 0 || (k > firstBox && k < firstBox + 81)) made[k] = picture;
  };
  const VideoExportResult result = ExportVideo(replay, options);
  ASSERT_EQ(result.status, VideoExportResult::Status::Written) << result.error;
  // One picture a tick; each box's three seconds shown as two; a second at the end.
  EXPECT_EQ(result.pictures, (replay.events.back().ms - cut) / FrameMs + VideoFramesPerSecond);
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"film.webm"});

  std::map<std::int64_t, QImage> decoded;
  const testing::WebmContents film =
      testing::ReadWebm(options.out, [&](std::int64_t k, const QImage& picture) {
        if (made.count(k) != 0) decoded[k] = picture;
      });
  ASSERT_TRUE(film.ok) << film.error;
  EXPECT_EQ(film.videoCodec, "vp9");
  EXPECT_EQ(film.audioCodec, "opus");
  EXPECT_EQ(film.pictures, result.pictures);
  ASSERT_EQ(decoded.size(), made.size());

  int compared = 0;
  for (const auto& [k, picture] : made) {
    SCOPED_TRACE("picture " + std::to_string(k));
    ASSERT_EQ(decoded[k].size(), picture.size());
    EXPECT_TRUE(decoded[k] == picture) << "the film's picture is not the one drawn";
    const std::optional<std::int64_t> at = ReplayTimeOf(k * FrameMs, whole.boxes);
    if (k % 7 != 0 || !at || k >= result.pictures - VideoFramesPerSecond) continue;
    // The rink as the rules drew it by then, where the window shows it.
    Upto upto(*at);
    upto.Play(replay);
    if (!upto.RinkBare()) continue;
    const QImage rink = decoded[k].copy(QRect(QPoint(40, 16), upto.Rink().size()));
    EXPECT_TRUE(rink == upto.Rink().convertToFormat(QImage::Format_RGB32))
        << "the rink in the film is not the renderer's at " << *at << " ms";
    ++compared;
  }
  EXPECT_GE(compared, 20);
  // The box over the middle of the window while it stands, standing still.
  const QRect middle(made.begin()->second.rect().center() - QPoint(20, 10), QSize(40, 20));
  EXPECT_FALSE(decoded[firstBox + 1].copy(middle) == decoded.begin()->second.copy(middle));
  EXPECT_TRUE(decoded[firstBox + 1].copy(middle) == decoded[firstBox + 79].copy(middle));
}

TEST_F(VideoExportTest, EachCueSoundsAtItsTick) {
  const replay::Replay replay = PlayedThenLevel();
  Upto whole(replay.events.back().ms);
  whole.Play(replay);
  ASSERT_GE(whole.cues.size(), 3U);
  // The cues before the first box, where the film's time is the replay's.
  while (whole.cues.back().ms >= whole.boxes.front().opened) whole.cues.pop_back();

  VideoExportOptions options;
  options.out = (folder_ / "film.webm").string();
  options.soundFolder = QString::fromUtf8(SKORVANE_SOUNDS);
  const VideoExportResult result = ExportVideo(replay, options);
  ASSERT_EQ(result.status, VideoExportResult::Status::Written) << result.error;
  const testing::WebmContents film = testing::ReadWebm(options.out);
  ASSERT_TRUE(film.ok) << film.error;
  ASSERT_EQ(film.sampleRate, VideoSampleRate);
  EXPECT_NEAR(static_cast<double>(film.sound.size()),
              static_cast<double>(result.pictures * SamplesPerVideoFrame), 960);

  // Where each cue's sound is heard: the first loud sample after a quiet
  // stretch, against where the cue's own first loud sample falls.
  const CueTrack sounds(options.soundFolder, VideoSampleRate);
  const auto loud = [](float s) { return std::abs(s) > 0.05f; };
  int checked = 0;
  std::int64_t quietSince = 0;  // the sample the cue before fell silent
  for (const Upto::Cue& cue : whole.cues) {
    const std::vector<float>& own = sounds.Sound(cue.cue);
    ASSERT_FALSE(own.empty());
    const std::int64_t start = cue.ms * SamplesPerMs;
    const auto first = std::find_if(own.begin(), own.end(), loud);
    ASSERT_NE(first, own.end());
    const std::int64_t expected = start + (first - own.begin());
    if (start - quietSince >= 30 * SamplesPerMs &&
        expected + 5 * SamplesPerMs < static_cast<std::int64_t>(film.sound.size())) {
      SCOPED_TRACE("cue at " + std::to_string(cue.ms) + " ms");
      const std::int64_t from = start - 20 * SamplesPerMs;
      std::int64_t heard = -1;
      for (std::int64_t i = from; i < expected + 5 * SamplesPerMs; ++i) {
        if (loud(film.sound[static_cast<std::size_t>(i)])) {
          heard = i;
          break;
        }
      }
      EXPECT_NEAR(static_cast<double>(heard), static_cast<double>(expected), 2 * SamplesPerMs);
      ++checked;
    }
    // A cue cut off by the next one leaves no quiet before it: not checked.
    quietSince = start + static_cast<std::int64_t>(own.size());
  }
  EXPECT_GE(checked, 2);
}

// Refusals of the reader, word for word as --verify-replay gives them, and
// the hostile texts never printed raw; nothing is written.
TEST_F(VideoExportTest, AReplayThatCannotBeReadOrPlayedIsRefusedWithTheReadersWords) {
  const std::string text = WriteReplayText(PlayedThenLevel());
  const std::size_t done = text.rfind("done\n");
  const std::size_t end = text.find("\nend ");
  ASSERT_NE(done, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  struct Case {
    std::string what, text;
  };
  std::vector<Case> cases = {
      {"cut in half", text.substr(0, text.size() / 2)},
      {"empty", ""},
      {"not a replay", "GIF89a\x01\x02"},
  };
  for (const std::string& hostile : replay::Hostile) {
    cases.push_back(
        {"a quoted word " + Printable(hostile), text.substr(0, done) + "\"" + hostile + "\"\n"});
    cases.push_back({"a bare word " + Printable(hostile),
                     text.substr(0, end + 5) + hostile + text.substr(text.find(' ', end + 5))});
  }
  const std::string out = (folder_ / "film.webm").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("damaged.replay", c.text);
    std::FILE* quiet = std::tmpfile();
    std::FILE* said = std::tmpfile();
    ASSERT_EQ(replay::VerifyReplay(path, quiet, said), replay::UnreadableStatus);
    std::rewind(said);
    std::string words;
    for (int ch; (ch = std::fgetc(said)) != EOF;) words += static_cast<char>(ch);
    std::fclose(said);
    std::fclose(quiet);

    const Run run = Program({"--export-video", path, out});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, words);
    EXPECT_EQ(Printable(run.err.substr(0, run.err.size() - 1)),
              run.err.substr(0, run.err.size() - 1));
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // Calls that do not fit the rules (an answer with no box open): refused
  // before anything is written, naming the line.
  std::string doctored = text;
  const std::size_t tick = doctored.find(" tick\n", doctored.find(" tick\n") + 1);
  ASSERT_NE(tick, std::string::npos);
  doctored.replace(tick, 6, " answer\n");
  ASSERT_TRUE(replay::ReadReplayText(doctored).ok);
  const Run broken = Program({"--export-video", Write("doctored.replay", doctored), out});
  EXPECT_EQ(broken.status, 2) << broken.err;
  EXPECT_NE(broken.err.find("is not a replay this game can play: line "), std::string::npos)
      << broken.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  const Run missing = Program({"--export-video", (folder_ / "none.replay").string(), out});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
}

TEST_F(VideoExportTest, TheCommandWritesTheFilmAtTheScaleAskedWithItsPercentage) {
  const std::string path = Write("match.replay", WriteReplayText(PlayedThenLevel(2000)));
  const std::string out = (folder_ / "film.webm").string();
  const Run run = Program({"--export-video", path, out, "--scale", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("100%"), std::string::npos) << run.err;
  const testing::WebmContents film = testing::ReadWebm(out);
  ASSERT_TRUE(film.ok) << film.error;
  EXPECT_EQ(film.width, 666);
  EXPECT_EQ(film.height, 892);
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"film.webm", "match.replay"}));
}

// A folder that is missing or cannot be written: a clear error, and nothing
// new in it nor in the way of the file already there.
TEST_F(VideoExportTest, AFolderThatCannotTakeTheFilmGetsAClearErrorAndNothingHalfWritten) {
  const std::string path = Write("match.replay", WriteReplayText(PlayedThenLevel()));
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  const std::string missing = (folder_ / "none" / "film.webm").string();
  const Run gone = Program({"--export-video", path, missing});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.err,
            "skorvane: cannot write the video " + missing + ": " + std::strerror(ENOENT) + "\n");
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"match.replay"});

  if (::geteuid() != 0) GTEST_SKIP() << "a folder closed to another user needs root to set up";
  const std::filesystem::path closed = folder_ / "closed";
  std::filesystem::create_directories(closed);
  const std::string kept = (closed / "film.webm").string();
  std::ofstream(kept) << "an older film";
  ASSERT_EQ(::chmod(closed.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(kept.c_str(), 0644), 0);
  const Run refused = Program({"--export-video", path, kept}, true);
  if (refused.status == 127) GTEST_SKIP() << "setpriv cannot run the program as nobody";
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_EQ(refused.err,
            "skorvane: cannot write the video " + kept + ": " + std::strerror(EACCES) + "\n");
  EXPECT_EQ(Listing(closed), std::vector<std::string>{"film.webm"});
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older film");
}

// Cancelled part way, in the window's progress or any other way: the file
// already there stays as it was and no part of the new one is left.
TEST_F(VideoExportTest, ACancelledFilmLeavesTheOldFileAndNoPart) {
  const std::string out = Write("film.webm", "an older film");
  VideoExportOptions options;
  options.out = out;
  options.soundFolder = QString::fromUtf8(SKORVANE_SOUNDS);
  double seen = 0;
  options.progress = [&seen](double done) {
    EXPECT_GE(done, seen);
    seen = done;
    return done < 0.3;
  };
  const VideoExportResult result = ExportVideo(PlayedThenLevel(), options);
  EXPECT_EQ(result.status, VideoExportResult::Status::Cancelled);
  EXPECT_GE(seen, 0.3);
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"film.webm"});
  std::ifstream in(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older film");
}

}  // namespace
}  // namespace skorvane::ui

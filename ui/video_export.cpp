/*
 * Turns a recorded match into a WebM video by playing it in a main window that is never shown and
 * taking pictures on a simulated clock. ExportVideo plays the replay once without a window to
 * check it, then Film::Run passes the Film to PlayBack as its view and sound outlet. PlayBack
 * calls back to wait, sound a cue or open and close boxes, and the waits produce the pictures,
 * each sent to the writer with an equal slice of sound. The output grows in a temporary file
 * beside the target, renamed only once the writer has finished.
 */
#include "ui/video_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "records/printable_text.h"
#include "replay/playback_pace.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"
#include "replay/verify.h"
#include "sim/rink_model.h"
#include "ui/about_window.h"
#include "ui/cue_track.h"
#include "ui/main_window.h"
#include "ui/name_entry_window.h"
#include "ui/qt_label.h"
#include "ui/qt_message_boxes.h"
#include "ui/records_window.h"
#include "ui/rink_renderer.h"
#include "ui/screen_rink.h"
#include "ui/side_labels.h"
#include "ui/side_words.h"
#include "ui/sprite_sheet.h"
#include "ui/webm_writer.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

// Kept as a double because the rate need not divide 1000. Picture times are computed as number
// times FrameMs, not by adding up, so rounding does not build up over a long film.
constexpr double FrameMs = 1000.0 / VideoFramesPerSecond;
// The last picture stands this long at the end, for the last cue.
constexpr int TailFrames = VideoFramesPerSecond;
// The window's blue, beside a client area of odd width.
const QColor WindowBlue(0, 0, 255);

// The resume hint of the recorded match shows nothing, as in the watch window.
class QuietLabel final : public Label {
 public:
  void SetText(std::string_view) override {}
  void SetVisible(bool) override {}
  void SetColour(Rgb) override {}
  void Repaint() override {}
};

// Sends the resume hint to the quiet label and every other label to the window's. It holds the
// quiet label by reference, so that label must outlive the playback.
struct FilmLabels {
  MatchLabels window;
  QuietLabel& quiet;
  Label& operator[](MatchLabel label) {
    return label == MatchLabel::ResumeHint ? quiet : window[label];
  }
};

// The window of a film takes no input and runs no command.
MainWindowCommands FilmCommands() {
  MainWindowCommands commands;
  commands.exit = [] {};
  return commands;
}

// The member order matters: the constructor builds the screen from the renderer, the window from
// the renderer's visible rink, and the labels from the window and screen. The replay, options and
// track are references and must outlive the film.
class Film final : private replay::PlaybackView, private SoundCues {
 public:
  // The comma expression registers the built-in pictures before the sprite sheet is loaded from
  // them; the other way round the sheet could come back null.
  Film(const replay::Replay& replay, const VideoExportOptions& options, CueTrack& track)
      : replay_(replay),
        options_(options),
        track_(track),
        renderer_((InitUiResources(), LoadSpriteSheet())),
        screen_(renderer_),
        window_(renderer_.VisibleRink(), FilmCommands()),
        labels_(PerMatchLabel<QtLabel>::Made([this](MatchLabel label) {
          std::function<void(QLabel&)> beneath;
          // A label lying over the rink needs the rink behind it redrawn from the retained image
          // when it changes; the others get an empty function.
          if (window_.OverRink(label)) {
            beneath = [this](QLabel& shown) {
              screen_.RepaintFromRetained(window_.Rink().RinkAreaUnder(shown.geometry()));
            };
          }
          return QtLabel(window_.Label(label), std::move(beneath));
        })) {
    // Laid out as on screen, never shown there; any zoom fits.
    window_.setAttribute(Qt::WA_DontShowOnScreen);
    window_.SetFreeArea([] { return QRect(0, 0, 1 << 20, 1 << 20); });
    window_.SetZoom(std::clamp(options.scale, SmallestZoom, LargestZoom));
    window_.show();
    screen_.Attach(window_.Rink());
    const QSize client = window_.Client().size();
    // Both sides are rounded up to even numbers: a client area of 301 x 200 gives pictures of 302
    // x 200.
    size_ = QSize(client.width() + (client.width() & 1), client.height() + (client.height() & 1));
    // At least 1, also for a replay with no events or one whose last event is at 0, because the
    // progress divides by it.
    lastMs_ = replay.events.empty() ? 1 : std::max<std::int64_t>(replay.events.back().ms, 1);
  }

  QSize Size() const { return size_; }

  VideoExportResult Run(WebmWriter& writer) {
    writer_ = &writer;
    // The side labels, the quiet label and the adapter are locals here that the playback reaches
    // by reference, so they have to stay alive until PlayBack returns.
    std::optional<SideLabels> sideLabels;
    MatchLabels labels = MatchLabels::Of(labels_);
    if (replay_.network) {
      players_ = MatchPlayers{.guest = options_.side == replay::PlayedSide::Guest,
                              .hostName = QString::fromStdString(replay_.network->hostName),
                              .guestName = QString::fromStdString(replay_.network->guestName)};
      sideLabels.emplace(labels, players_->guest, players_->FriendName());
      labels = MatchLabels::Of(*sideLabels);
      // The guest's own mallet at the bottom, drawn as the player's.
      renderer_.SetMalletArtSwapped(players_->guest);
      window_.Rink().SetTurned(players_->guest);
    }
    QuietLabel quiet;
    FilmLabels shown{labels, quiet};
    replay::PlaybackOutside outside{
        .labels = MatchLabels::Of(shown), .drawing = screen_, .sounds = *this, .view = this};
    outside.readyContext = &screen_;
    // The scene is a copy because the model arrives const: the pieces are placed for the match
    // start only to draw the first rink image, without moving those being played. The context
    // pointer stands in for a capture.
    outside.ready = [](void* context, const RinkModel& model) {
      RinkModel scene = model;
      PlaceForMatchStart(scene, RinkWidth, RinkHeight);
      static_cast<ScreenRink*>(context)->ResetRinkImage(scene);
    };
    const replay::PlaybackResult played = replay::PlayBack(replay_, outside);
    VideoExportResult result;
    // A failed write and a cancel both make WaitUntil return false, so the playback's own status
    // cannot tell them apart. The failure is therefore looked at first.
    if (failed_) {
      result.status = VideoExportResult::Status::Failed;
      result.error = error_;
    } else if (played.status == replay::PlaybackResult::Status::Stopped) {
      result.status = VideoExportResult::Status::Cancelled;
    } else if (played.status == replay::PlaybackResult::Status::Broken) {
      result.status = VideoExportResult::Status::Unplayable;
      result.error = played.problem;
    } else {
      // The match as it ended, a second long.
      const std::int64_t end = next_ + TailFrames;
      // The end is fixed before the loop because Picture advances next_. The film's clock stands
      // still here, so progress repeats its last value while the sound track runs on.
      while (next_ < end && Picture()) {
      }
      result.status = failed_    ? VideoExportResult::Status::Failed
                      : stopped_ ? VideoExportResult::Status::Cancelled
                                 : VideoExportResult::Status::Written;
      result.error = error_;
    }
    // Boxes the recording left open stay in the closing pictures and are dropped only now.
    shown_.clear();
    result.pictures = next_;
    return result;
  }

 private:
  // The pictures due before the call at `ms`, then the call.
  bool WaitUntil(std::int64_t ms) override {
    // At 30 pictures a second, with the clock at 100 ms, picture 4 due next and a wait of 50 ms,
    // picture 4 (133.3 ms) is made, picture 5 (166.7 ms) is left, and the clock moves to 150. The
    // pace is then asked again until nothing is left to wait. A picture due exactly at the end of
    // the wait is left for later, so it shows what the call changed.
    while (!failed_ && !stopped_) {
      const std::optional<double> wait = pace_.WaitFor(ms, wall_);
      if (!wait || *wait <= 0) return true;
      const double until = wall_ + *wait;
      while (static_cast<double>(next_) * FrameMs < until) {
        wall_ = std::max(wall_, static_cast<double>(next_) * FrameMs);
        if (!Picture()) return false;
      }
      wall_ = until;
    }
    return false;
  }

  // The window and the boxes standing, as the film's next picture.
  bool Picture() {
    QImage picture(size_, QImage::Format_RGB32);
    picture.fill(WindowBlue);
    window_.Client().render(&picture);
    const QRect client(QPoint(0, 0), window_.Client().size());
    // Drawn in the order of opening, each centred on the client area, so the newest box lies on
    // top.
    for (const std::unique_ptr<QWidget>& box : shown_) {
      QRect at(QPoint(0, 0), box->size());
      at.moveCenter(client.center());
      box->render(&picture, at.topLeft());
    }
    // One fixed slice of sound goes with each picture, which keeps the two in step. A skipped or
    // doubled Take would shift all later sound.
    std::vector<float> sound(SamplesPerVideoFrame);
    track_.Take(sound.data(), SamplesPerVideoFrame);
    if (options_.pictureMade) options_.pictureMade(next_, picture);
    if (!writer_->Add(picture, sound.data(), error_)) {
      failed_ = true;
      return false;
    }
    // Counted only after the writer took it, so the reported number leaves out a picture that
    // failed but includes the one at which the user cancelled.
    ++next_;
    if (options_.progress && !options_.progress(std::clamp(
                                 pace_.ReplayAt(wall_) / static_cast<double>(lastMs_), 0.0, 1.0))) {
      stopped_ = true;
      return false;
    }
    return true;
  }

  void Play(SoundCue cue) override {
    // Film time is used, not replay time, since the pace may make them differ. At 48000 samples a
    // second, a cue at 1500 ms would start at sample 72000.
    track_.Start(cue, static_cast<std::int64_t>(std::llround(wall_ * VideoSampleRate / 1000.0)));
  }

  // Takes ownership of the box and tells the pace when it opened; Closed undoes both.
  void Open(std::unique_ptr<QWidget> box) {
    box->setAttribute(Qt::WA_DontShowOnScreen);
    box->show();
    shown_.push_back(std::move(box));
    pace_.BoxOpened(wall_);
  }

  void BoxShown(std::string_view text) override {
    // Set only for a network match, whose texts are reworded for the side being filmed.
    if (players_) {
      Open(MakeMessageBoxShowing(window_, TextFromSide(text, *players_), window_.Zoom()));
    } else {
      Open(MakeMessageBox(window_, text, window_.Zoom()));
    }
  }

  void WindowShown(replay::RecordedWindow window, const Records& records) override {
    const int zoom = window_.Zoom();
    switch (window) {
      case replay::RecordedWindow::NameEntry:
        // Only the look of the window is wanted, so a name it might report is dropped.
        Open(std::make_unique<NameEntryWindow>(
            window_, [](const std::string&) {}, zoom));
        return;
      case replay::RecordedWindow::Records:
        Open(std::make_unique<RecordsWindow>(records, window_, zoom));
        return;
      case replay::RecordedWindow::About:
        Open(std::make_unique<AboutWindow>(owlFrame_, &window_, zoom));
        return;
    }
  }

  // Boxes close in the reverse order of opening, so the last one goes. The pace is told even when
  // no box stands.
  void Closed(std::optional<std::string_view>) override {
    pace_.BoxClosed();
    if (!shown_.empty()) shown_.pop_back();
  }

  const replay::Replay& replay_;
  const VideoExportOptions& options_;
  CueTrack& track_;
  RinkRenderer renderer_;
  ScreenRink screen_;
  MainWindow window_;
  PerMatchLabel<QtLabel> labels_;
  std::optional<MatchPlayers> players_;
  std::vector<std::unique_ptr<QWidget>> shown_;
  // Converts between the replay's times and the film's, taking open boxes into account.
  replay::PlaybackPace pace_;
  WebmWriter* writer_ = nullptr;
  QSize size_;
  double wall_ = 0;        // the film's time, in ms
  std::int64_t next_ = 0;  // the next picture's number
  std::int64_t lastMs_ = 1;
  int owlFrame_ = 0;
  // Once either flag is set it stays set, and WaitUntil makes no further pictures.
  bool failed_ = false;
  bool stopped_ = false;
  std::string error_;
};

}  // namespace

// An empty path means nothing was made or the file was kept. Otherwise every early return or
// failure removes the partial file here.
VideoPartFile::~VideoPartFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

// The temporary file is hidden and in the target's own folder, so that the rename stays within one
// file system: "clips/a.webm" gives "clips/.a.webm." plus six characters, which mkstemp writes
// into the name. Only the name is kept; the writer opens the file by its path.
bool VideoPartFile::Make(std::string& error) {
  const std::filesystem::path target(out_);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  path_ = name;
  return true;
}

// Call this only after the writer has finished. The umask can be read only by setting it, hence
// the two calls; a mask of 022 gives the mode 0644. The rename replaces an existing target in one
// step, and if it fails the path stays set for the destructor to clean up.
bool VideoPartFile::Keep(std::string& error) {
  // As any new file of the user's: mkstemp's is theirs alone.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ::chmod(path_.c_str(), 0666 & ~mask);
  if (::rename(path_.c_str(), out_.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  path_.clear();
  return true;
}

VideoExportResult ExportVideo(const replay::Replay& replay, const VideoExportOptions& options,
                              VideoPartFile* part) {
  VideoExportResult result;
  // A replay that does not fit the rules is refused before anything is written.
  const replay::PlaybackResult checked = replay::PlayHeadless(replay);
  if (checked.status == replay::PlaybackResult::Status::Broken) {
    result.status = VideoExportResult::Status::Unplayable;
    result.error = checked.problem;
    return result;
  }
  // Declared before the film and the writer, so it is destroyed after them and the file is removed
  // only when the writer is gone. A part passed in must already be made, and its owner does the
  // removing.
  std::optional<VideoPartFile> own;
  if (part == nullptr) {
    part = &own.emplace(options.out);
    if (!part->Make(result.error)) return result;
  }
  CueTrack track(options.soundFolder, VideoSampleRate);
  Film film(replay, options, track);
  const std::unique_ptr<WebmWriter> writer =
      WebmWriter::Open(part->Path(),
                       WebmSettings{.width = film.Size().width(),
                                    .height = film.Size().height(),
                                    .lossless = options.lossless},
                       result.error);
  if (!writer) return result;
  result = film.Run(*writer);
  if (result.status != VideoExportResult::Status::Written) return result;
  // The order matters: if Finish fails, Keep is not called and a file already at the target stays
  // untouched.
  if (!writer->Finish(result.error) || !part->Keep(result.error)) {
    result.status = VideoExportResult::Status::Failed;
  }
  return result;
}

std::optional<replay::Replay> ReplayToExport(const std::string& replayPath) {
  std::string bytes, error;
  if (!replay::ReadReplayFile(replayPath, bytes, error)) {
    std::fprintf(stderr, "skorvane: cannot read the replay %s: %s\n", Printable(replayPath).c_str(),
                 Printable(error).c_str());
    return std::nullopt;
  }
  replay::ReadResult read = replay::ReadReplayText(bytes);
  if (!read.ok) {
    std::fprintf(stderr, "skorvane: %s is not a replay this game can play: %s\n",
                 Printable(replayPath).c_str(), Printable(read.error).c_str());
    return std::nullopt;
  }
  const replay::PlaybackResult checked = replay::PlayHeadless(read.replay);
  if (checked.status == replay::PlaybackResult::Status::Broken) {
    std::fprintf(stderr, "skorvane: %s is not a replay this game can play: %s\n",
                 Printable(replayPath).c_str(), Printable(checked.problem).c_str());
    return std::nullopt;
  }
  // The replay is a member of a local, which a plain return would copy, so it is moved out.
  return std::move(read.replay);
}

std::unique_ptr<VideoPartFile> VideoPartFor(const std::string& out) {
  auto part = std::make_unique<VideoPartFile>(out);
  std::string error;
  if (part->Make(error)) return part;
  std::fprintf(stderr, "skorvane: cannot write the video %s: %s\n", Printable(out).c_str(),
               Printable(error).c_str());
  return nullptr;
}

int ExportVideoCommand(const replay::Replay& replay, VideoPartFile& part, const std::string& out,
                       int scale, const QString& soundFolder) {
  // Starts at -1 so that 0% is printed too. Progress comes with every picture, but a line is
  // written only when the whole percentage changes: 0.421 and 0.428 both give 42.
  int shown = -1;
  VideoExportOptions options;
  options.out = out;
  options.scale = scale;
  options.soundFolder = soundFolder;
  options.progress = [&shown](double done) {
    const int percent = static_cast<int>(done * 100);
    if (percent != shown) {
      shown = percent;
      std::fprintf(stderr, "\rskorvane: exporting the video: %3d%%", percent);
      std::fflush(stderr);
    }
    return true;
  };
  const VideoExportResult result = ExportVideo(replay, options, &part);
  if (shown >= 0) std::fputc('\n', stderr);
  switch (result.status) {
    case VideoExportResult::Status::Written:
      std::fprintf(stderr, "skorvane: wrote %s (%lld pictures)\n", Printable(out).c_str(),
                   static_cast<long long>(result.pictures));
      return 0;
    case VideoExportResult::Status::Unplayable:
      std::fprintf(stderr, "skorvane: the replay is not one this game can play: %s\n",
                   Printable(result.error).c_str());
      return replay::UnreadableStatus;
    // The progress function here never asks to stop, so in practice this is the failure path.
    case VideoExportResult::Status::Cancelled:
    case VideoExportResult::Status::Failed:
      break;
  }
  std::fprintf(stderr, "skorvane: cannot write the video %s: %s\n", Printable(out).c_str(),
               Printable(result.error).c_str());
  return 1;
}

}  // namespace skorvane::ui

#pragma once
// A replay as a film: the recorded match played through the real rules, as
// the watch window plays it, on a main window of its own that is never shown
// on screen. After the calls due by each 25 ms of the film (one tick of the
// match) the window's client area is drawn into a picture (the rink, the
// panel and their labels, at the zoom asked for); the recorded match's boxes
// and windows are drawn over it, in the middle of the client area, each
// standing as long as the watch window shows it (its recorded time, at most
// two seconds; see replay/playback_pace.h). The cues sound at their moments.
// The watch window's own notice and keys are not in the film: it shows the
// match. A second of the last picture ends it, so that the last cue sounds
// out. Pictures and sound are streamed to the encoder as they are made.
//
// The film is written to a temporary file beside the one asked for and
// renamed over it once whole: a film that fails or is cancelled leaves
// nothing behind.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "replay/replay.h"
#include "replay/replay_shelf.h"

namespace skorvane::ui {

struct VideoExportOptions {
  std::string out;  // the WebM file to write
  int scale = 1;    // the window's zoom, 1 to LargestZoom
  // Pictures kept exactly (VP9 lossless on planar RGB), for tests.
  bool lossless = false;
  QString soundFolder;  // where the cues' WAV files are
  // A match between two players: from this player's side (the guest's
  // turned, the panel and the boxes in the guest's words); the host's when
  // none.
  std::optional<replay::PlayedSide> side;
  // How far the film is, 0 to 1, after each picture; false cancels it.
  std::function<bool(double)> progress;
  // For tests: each picture as it goes to the encoder, with its number.
  std::function<void(std::int64_t, const QImage&)> pictureMade;
};

struct VideoExportResult {
  enum class Status : std::uint8_t {
    Written,
    Cancelled,
    Unplayable,  // the replay's calls do not fit the rules: `error` says where
    Failed,      // the film could not be written: `error` says why
  };
  Status status = Status::Failed;
  std::string error;
  std::int64_t pictures = 0;
};

// A temporary file beside `out` (hidden, in the same folder), that the film
// is written to and that is renamed over `out` once whole; removed unless
// kept.
class VideoPartFile {
 public:
  explicit VideoPartFile(std::string out) : out_(std::move(out)) {}
  ~VideoPartFile();
  VideoPartFile(const VideoPartFile&) = delete;
  VideoPartFile& operator=(const VideoPartFile&) = delete;
  bool Make(std::string& error);
  bool Keep(std::string& error);
  const std::string& Path() const { return path_; }

 private:
  std::string out_;
  std::string path_;
};

// Needs a QApplication (the offscreen platform will do). Writes to `part`
// when given (made), else to a part file of its own.
VideoExportResult ExportVideo(const replay::Replay& replay, const VideoExportOptions& options,
                              VideoPartFile* part = nullptr);

// `skorvane --export-video FILE OUT [--scale N]`, in three steps so that a
// refusal comes before Qt starts: the replay read and played through as
// --verify-replay does (a refusal said on standard error: none), the part
// file made beside OUT (a refusal said: none), then, with a QApplication, the
// film with its percentage on standard error: 0 when written, 1 when it could
// not be written. A replay that cannot be read or played ends with status 2
// (replay::UnreadableStatus), a folder that cannot take the film with 1.
std::optional<replay::Replay> ReplayToExport(const std::string& replayPath);
std::unique_ptr<VideoPartFile> VideoPartFor(const std::string& out);
int ExportVideoCommand(const replay::Replay& replay, VideoPartFile& part, const std::string& out,
                       int scale, const QString& soundFolder);

}  // namespace skorvane::ui

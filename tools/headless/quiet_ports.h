#pragma once
// The shell's side of a match played without a window: labels that only keep
// their text, message boxes dismissed at once, a name entry that types a fixed
// name, the rink boxes where the window's layout puts them, no sound, and a
// records file kept in memory.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "match/label.h"
#include "match/message_box.h"
#include "match/rink_surfaces.h"
#include "match/window_shell.h"
#include "records/file_access.h"
#include "records/stored_record_book.h"
#include "sim/clock_random.h"
#include "sim/tick_hooks.h"

namespace skorvane::headless {

class QuietLabel final : public Label {
 public:
  void SetText(std::string_view text) override { text_.assign(text); }
  void SetVisible(bool visible) override { visible_ = visible; }
  void SetColour(Rgb colour) override { colour_ = colour; }
  void Repaint() override {}

  const std::string& Text() const { return text_; }
  bool Visible() const { return visible_; }
  Rgb Colour() const { return colour_; }

 private:
  std::string text_;
  bool visible_ = false;
  Rgb colour_{};
};

struct QuietLabels {
  QuietLabel msgIdle, msgPause, lb, startCount, timeRest, myScore, enemyScore, level;
  MatchLabels Refs() { return MatchLabels{msgIdle, msgPause, lb, startCount, timeRest, myScore, enemyScore, level}; }
};

// Every box is dismissed as soon as it is shown; `onShow` sees it first.
class QuietMessageBoxes final : public MessageBoxes {
 public:
  std::function<void(std::string_view)> onShow;
  void Show(std::string_view text) override {
    if (onShow) onShow(text);
  }
};

// The name entry types `name` and presses OK, as the window's own does: the
// name joins the level's new record, then the records are saved. The records
// and About windows close at once.
class QuietWindows final : public ModalWindows {
 public:
  QuietWindows(StoredRecordBook& book, std::string name) : book_(book), name_(std::move(name)) {}
  // Where the current level is read from when the name entry opens.
  void SetLevelSource(std::function<std::int16_t()> level) { level_ = std::move(level); }

  void OpenNameEntry() override;
  void OpenRecords() override { ++recordsShown_; }
  void OpenAbout() override {}

  int NameEntries() const { return nameEntries_; }
  int RecordsShown() const { return recordsShown_; }

 private:
  StoredRecordBook& book_;
  std::string name_;
  std::function<std::int16_t()> level_;
  int nameEntries_ = 0;
  int recordsShown_ = 0;
};

class QuietHelp final : public HelpPage {
 public:
  void Open() override {}
};

class QuietCaption final : public WindowCaption {
 public:
  void SetCaption(std::string_view) override {}
};

class QuietRinkInput final : public RinkInputFlag {
 public:
  void SetEnabled(bool) override {}
};

// The boxes as the window lays them out: the rink at 40, 16 on the panel at 0, 0.
class FixedSurfaces final : public SurfacePlacement {
 public:
  BoxOrigin Origin(std::int16_t element) const override {
    return element == 0 ? BoxOrigin{40, 16} : BoxOrigin{0, 0};
  }
};

class NoSounds final : public SoundCues {
 public:
  void Play(SoundCue) override {}
};

// Files kept in memory: the records store's reads, safe replaces and removes.
class MemoryFiles final : public FileAccess {
 public:
  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override;
  int CreateTempBeside(const std::string& target, std::string& tempPath) override;
  bool WriteAll(int handle, std::string_view bytes) override;
  bool Flush(int) override { return true; }
  bool Close(int handle) override;
  bool Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override { files_.erase(path); }

  // The file's bytes, or empty when there is none.
  std::string Contents(const std::string& path) const;

 private:
  std::map<std::string, std::string> files_;
  std::map<int, std::string> open_;  // handle -> path
  int nextHandle_ = 3;
  unsigned tempCounter_ = 0;
};

// The game's random source seeded for a run, keeping the draws of the current
// tick (since the last Mark) so that a tick can be written out and replayed.
class RecordingRandom final : public RandomSource {
 public:
  static constexpr int MaxKept = 64;

  explicit RecordingRandom(std::uint64_t seed) : random_(seed) {}
  double Draw() override {
    const double r = random_.Draw();
    if (count_ < MaxKept) kept_[static_cast<std::size_t>(count_)] = r;
    ++count_;
    return r;
  }
  void Mark() { count_ = 0; }
  // Draws since the last Mark; more than MaxKept means only the first are kept.
  int Count() const { return count_; }
  double Kept(int i) const { return kept_[static_cast<std::size_t>(i)]; }

 private:
  ClockRandom random_;
  std::array<double, MaxKept> kept_{};
  int count_ = 0;
};

}  // namespace skorvane::headless

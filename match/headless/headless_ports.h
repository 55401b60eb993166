#pragma once
// The shell's side of a match without a window, for the headless tools and the
// tests alike: labels that keep what they are told, message boxes and modal
// windows that close at once (or after some virtual time) and can be watched,
// the rink surfaces where the window's layout puts them, a records file kept
// in memory, and a seeded random source that keeps each tick's draws. Given a
// log, the boxes, windows, help and saves note what the match asked of them,
// in order ("box You Get it!", "name entry", "records window", "about", "help"),
// and the boxes and labels keep every text they showed; without one (a soak of
// hours) nothing grows.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "match/headless/virtual_scheduler.h"
#include "match/label.h"
#include "match/message_box.h"
#include "match/shell.h"
#include "records/file_access.h"
#include "sim/clock_random.h"
#include "sim/tick_hooks.h"

namespace skorvane::headless {

using ShellLog = std::vector<std::string>;

class HeadlessLabel final : public Label {
 public:
  std::string text;
  bool visible = false;
  Rgb colour{};
  int repaints = 0;
  bool keepTexts = false;
  std::vector<std::string> texts;  // with keepTexts, every text written, in order

  void SetText(std::string_view t) override;
  void SetVisible(bool v) override { visible = v; }
  void SetColour(Rgb c) override { colour = c; }
  void Repaint() override { ++repaints; }
};

// The match's labels, one for each MatchLabel.
class HeadlessLabels {
 public:
  explicit HeadlessLabels(bool keepTexts = false) {
    for (HeadlessLabel& label : labels_.each) label.keepTexts = keepTexts;
  }
  HeadlessLabel& operator[](MatchLabel label) { return labels_[label]; }
  const HeadlessLabel& operator[](MatchLabel label) const { return labels_[label]; }
  MatchLabels Refs() { return MatchLabels::Of(*this); }

 private:
  PerMatchLabel<HeadlessLabel> labels_;
};

// A box or window that stays "open" for holdMs of virtual time.
struct Dwell {
  VirtualScheduler* scheduler = nullptr;
  std::int64_t holdMs = 0;
  void Pass() const {
    if (scheduler != nullptr && holdMs > 0) scheduler->Advance(holdMs);
  }
};

// Each box is dismissed once onOpen (which sees what the player sees then)
// and its dwell have run.
class HeadlessMessageBoxes final : public MessageBoxes {
 public:
  explicit HeadlessMessageBoxes(ShellLog* log = nullptr) : log_(log) {}
  std::vector<std::string> shown;  // with a log, every text shown, in order
  Dwell dwell;
  std::function<void(std::string_view)> onOpen;

  void Show(std::string_view text) override;

 private:
  ShellLog* log_;
};

// The shell without a window. The name entry does what onNameEntry says (OK
// as the player would press it); the records and About windows close after
// their hooks and dwells. The caption and the rink input flag are kept for
// looking at.
class HeadlessShell final : public Shell {
 public:
  explicit HeadlessShell(ShellLog* log = nullptr) : log_(log) {}

  std::string caption = "Skorvane!";
  bool rinkInput = false;
  std::function<void()> onNameEntry;
  std::function<void()> onRecords;  // looks at what the records window lists
  std::function<void()> onAbout;
  std::function<void()> onHelp;
  Dwell recordsDwell;
  Dwell aboutDwell;

  void SetCaption(std::string_view c) override { caption = std::string(c); }
  void OpenNameEntry() override;
  void OpenRecords() override;
  void OpenAbout() override;
  void OpenHelp() override;
  void SetRinkInput(bool on) override { rinkInput = on; }

 private:
  void Note(const char* what) {
    if (log_ != nullptr) log_->push_back(what);
  }
  ShellLog* log_;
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

#pragma once
// Fakes for the match's shell: labels, message boxes, modal windows, the help
// page, the caption, the rink surfaces, the records and a drawing that notes
// the full redraws. Everything the match asks of them lands, in order, in one
// shared log, e.g. "box You Get it!", "name entry", "save", "records window".
// A box or window can keep virtual time running while it is "open".

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "match/label.h"
#include "match/message_box.h"
#include "records/record_book.h"
#include "match/rink_surfaces.h"
#include "match/window_shell.h"
#include "sim/tick_hooks.h"
#include "support/virtual_time.h"

namespace skorvane::testing {

using ShellLog = std::vector<std::string>;

class FakeLabel final : public Label {
 public:
  std::string text;
  bool visible = false;
  Rgb colour{};
  int repaints = 0;
  std::vector<std::string> texts;  // every text written, in order

  void SetText(std::string_view t) override;
  void SetVisible(bool v) override { visible = v; }
  void SetColour(Rgb c) override { colour = c; }
  void Repaint() override { ++repaints; }
};

struct FakeLabels {
  FakeLabel msgIdle, msgPause, lb, startCount, timeRest, myScore, enemyScore, level;
  MatchLabels Refs() {
    return MatchLabels{msgIdle, msgPause, lb, startCount, timeRest, myScore, enemyScore, level};
  }
};

// A box or window that is "open" for holdMs of virtual time; onOpen runs
// first, while it is open, to look at what the player sees then.
struct Dwell {
  VirtualScheduler* scheduler = nullptr;
  std::int64_t holdMs = 0;
  void Pass() const {
    if (scheduler != nullptr && holdMs > 0) scheduler->Advance(holdMs);
  }
};

class FakeMessageBoxes final : public MessageBoxes {
 public:
  explicit FakeMessageBoxes(ShellLog& log) : log_(log) {}
  std::vector<std::string> shown;
  Dwell dwell;
  std::function<void(std::string_view)> onOpen;

  void Show(std::string_view text) override;

 private:
  ShellLog& log_;
};

class FakeModalWindows final : public ModalWindows {
 public:
  explicit FakeModalWindows(ShellLog& log) : log_(log) {}
  Dwell aboutDwell;
  Dwell recordsDwell;
  std::function<void()> onNameEntry;  // what OK in the name entry does
  std::function<void()> onRecords;    // looks at what the records window lists
  std::function<void()> onAbout;

  void OpenNameEntry() override;
  void OpenRecords() override;
  void OpenAbout() override;

 private:
  ShellLog& log_;
};

class FakeHelpPage final : public HelpPage {
 public:
  explicit FakeHelpPage(ShellLog& log) : log_(log) {}
  void Open() override { log_.push_back("help"); }

 private:
  ShellLog& log_;
};

class FakeCaption final : public WindowCaption {
 public:
  std::string caption = "Skorvane!";
  void SetCaption(std::string_view c) override { caption = std::string(c); }
};

class FakeRinkInput final : public RinkInputFlag {
 public:
  bool enabled = false;
  void SetEnabled(bool on) override { enabled = on; }
};

// The boxes where the window's layout puts them: rink at 40, 16 on the panel at 0, 0.
class FakeSurfaces final : public SurfacePlacement {
 public:
  std::array<BoxOrigin, 3> origins{{{40, 16}, {624, 4}, {0, 0}}};
  BoxOrigin Origin(std::int16_t element) const override { return origins.at(static_cast<std::size_t>(element)); }
};

// Six texts, "NO RECORD" at first. The better-result test answers `better`
// and notes that it was asked; the format is "7-3  1:23".
class FakeRecordBook final : public RecordBook {
 public:
  explicit FakeRecordBook(ShellLog& log) : log_(log) { texts.fill("NO RECORD"); }
  std::array<std::string, 6> texts;
  bool better = false;
  std::vector<std::array<std::string, 6>> saved;  // the six texts at each save

  std::string Text(std::int16_t level) const override;
  void SetText(std::int16_t level, std::string text) override;
  bool IsBetter(std::int16_t level, std::int16_t goalsFor, std::int16_t goalsAgainst,
                std::string_view timeText) const override;
  std::string Format(std::int16_t goalsFor, std::int16_t goalsAgainst, std::string_view timeText) const override;
  void Save() override;

 private:
  ShellLog& log_;
};

// Notes the full redraws in the log ("redraw", "reset image", "face-off") and
// counts the incremental puck draws.
class FakeDrawing final : public RinkDrawing {
 public:
  explicit FakeDrawing(ShellLog& log) : log_(log) {}
  int puckDraws = 0;

  void DrawPuck(float, float) override { ++puckDraws; }
  void DrawPuckOn(std::int16_t, float, float) override {}
  void DrawMallet(std::int16_t, float, float, float, float) override {}
  void RedrawRink(const RinkModel&) override { log_.push_back("redraw"); }
  void ResetRinkImage(const RinkModel&) override { log_.push_back("reset image"); }
  void DrawFaceOff(const RinkModel&) override { log_.push_back("face-off"); }

 private:
  ShellLog& log_;
};

class SilentSounds final : public SoundCues {
 public:
  int played = 0;
  void Play(SoundCue) override { ++played; }
};

}  // namespace skorvane::testing

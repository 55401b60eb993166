#pragma once
// The tests' side of the match's ports. The shell, labels and message boxes
// are the headless tools' own (one set for both); here are what only the tests
// need: a records book that answers as it is told and notes what it was asked,
// and a drawing that notes the full redraws. Both write into the shared log,
// e.g. "set 0 7-3  1:23", "save", "redraw".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/headless/headless_ports.h"
#include "records/record_book.h"
#include "sim/tick_hooks.h"
#include "tests/support/virtual_time.h"

namespace skorvane::testing {

using headless::Dwell;
using headless::HeadlessLabel;
using headless::HeadlessLabels;
using headless::HeadlessMessageBoxes;
using headless::HeadlessShell;
using headless::ShellLog;

// Six texts, "NO RECORD" at first. The better-result test answers `better`
// and notes that it was asked; the format is "7-3  1:23".
class FakeRecordBook final : public RecordBook {
 public:
  explicit FakeRecordBook(ShellLog& log) : log_(log) { texts.fill("NO RECORD"); }
  std::array<std::string, 6> texts;
  bool better = false;
  std::vector<std::array<std::string, 6>> saved;  // the six texts at each save

  std::string Text(int level) const override;
  void SetText(int level, std::string text) override;
  bool IsBetter(int level, int goalsFor, int goalsAgainst,
                std::string_view timeText) const override;
  std::string Format(int goalsFor, int goalsAgainst, std::string_view timeText) const override;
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
  void DrawPuckOn(Surface, float, float) override {}
  void DrawMallet(int, float, float, float, float) override {}
  void RedrawRink(const RinkModel&) override { log_.push_back("redraw"); }
  void ResetRinkImage(const RinkModel&) override { log_.push_back("reset image"); }
  void DrawFaceOff(const RinkModel&) override { log_.push_back("face-off"); }

 private:
  ShellLog& log_;
};

}  // namespace skorvane::testing

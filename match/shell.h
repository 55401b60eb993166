#pragma once
// What the match asks of the main window's shell beyond its labels, boxes and
// timers: the caption, the modal windows and the help page, and whether the
// visible rink takes pointer input.

#include <string_view>

namespace skorvane {

class Shell {
 public:
  virtual ~Shell() = default;

  virtual void SetCaption(std::string_view caption) = 0;

  // Each opens its window modally and returns when it has closed. Like the
  // message boxes they do not stop the timers.
  // The name entry: appends " " and the typed name to the current level's
  // record and saves the records.
  virtual void OpenNameEntry() = 0;
  // The list of the six records.
  virtual void OpenRecords() = 0;
  // The About window.
  virtual void OpenAbout() = 0;

  // Opens "help.html" without waiting; the outcome is ignored.
  virtual void OpenHelp() = 0;

  // While off, pointer events over the visible rink reach the side panel
  // behind it.
  virtual void SetRinkInput(bool on) = 0;
};

}  // namespace skorvane

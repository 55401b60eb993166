#pragma once
// The parts of the main window's shell the match opens or sets: its caption,
// the modal windows, and the help page.

#include <string_view>

namespace skorvane {

class WindowCaption {
 public:
  virtual ~WindowCaption() = default;
  virtual void SetCaption(std::string_view caption) = 0;
};

// Each call opens its window modally and returns when it has closed. Like the
// message boxes they do not stop the timers.
class ModalWindows {
 public:
  virtual ~ModalWindows() = default;
  // The name entry: appends " " and the typed name to the current level's
  // record and saves the records.
  virtual void OpenNameEntry() = 0;
  // The list of the six records.
  virtual void OpenRecords() = 0;
  // The About window.
  virtual void OpenAbout() = 0;
};

class HelpPage {
 public:
  virtual ~HelpPage() = default;
  // Opens "help.html" (relative to the working folder) without waiting; the
  // outcome is ignored.
  virtual void Open() = 0;
};

}  // namespace skorvane

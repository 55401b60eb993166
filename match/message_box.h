#pragma once
// Modal message boxes with the application's title and a single OK button.

#include <string_view>

namespace skorvane {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the text and returns when the box has been dismissed. The timers
  // keep firing while it is open, except the one whose handler opened it.
  virtual void Show(std::string_view text) = 0;
};

}  // namespace skorvane

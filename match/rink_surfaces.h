#pragma once
// What the match needs of the three rink surfaces (0 the visible rink, 1 the
// back buffer, 2 the side panel): whether the visible rink takes pointer input
// itself, and where the boxes stand in the window.

#include <cstdint>

namespace skorvane {

// While off, pointer events over the visible rink reach the side panel behind it.
class RinkInputFlag {
 public:
  virtual ~RinkInputFlag() = default;
  virtual void SetEnabled(bool on) = 0;
};

struct BoxOrigin {
  int Left = 0, Top = 0;  // window pixels
};

class SurfacePlacement {
 public:
  virtual ~SurfacePlacement() = default;
  // The current left and top of picRink `element` in the window.
  virtual BoxOrigin Origin(std::int16_t element) const = 0;
};

}  // namespace skorvane

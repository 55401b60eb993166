#pragma once
// The rectangles of the visible rink that changed since the widget last looked,
// held in a fixed-capacity list so that noting a change never allocates. When
// the list is full, everything merges into one bounding rectangle.

#include <QRect>
#include <array>
#include <cstddef>
#include <span>

namespace skorvane::ui {

class DirtyRects {
 public:
  static constexpr std::size_t Capacity = 32;

  void Add(const QRect& rect) {
    if (rect.isEmpty()) return;
    if (count_ == Capacity) {
      QRect all = rect;
      for (const QRect& r : Rects()) all |= r;
      rects_[0] = all;
      count_ = 1;
      return;
    }
    rects_[count_++] = rect;
  }

  std::span<const QRect> Rects() const { return {rects_.data(), count_}; }
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }

 private:
  std::array<QRect, Capacity> rects_{};
  std::size_t count_ = 0;
};

}  // namespace skorvane::ui

#pragma once
// Where a window stands when it is neither maximised nor full screen, for it
// to come back there. A window manager restores a window by its own account,
// but a resize the window asks for as it comes back goes with the place the
// toolkit last knew, the maximised or full-screen one, and overrides it; and
// without a window manager nothing restores the window at all. So the window
// remembers the place itself and asks for it, with its size, in one request.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace skorvane::ui {

class NormalPlace {
 public:
  // The window seen at its normal size, its client area's top-left corner at
  // `client`, in the frame `frame` (none while not yet framed, and without a
  // window manager; the last frame seen is kept then).
  void Seen(QPoint client, QMargins frame);
  bool Known() const { return client_.has_value(); }

  // Where the client area's top-left corner goes for the window to come back
  // at `size` (without its frame): where it stood, moved in from each edge of
  // the free area `free` it would cross, its title bar first (see
  // KeptOnScreen); in the middle of `screen` (CenterForm) when it was never
  // seen. An empty `free` keeps it where it stood.
  QPoint ClientCorner(QSize size, QRect free, QSize screen) const;

 private:
  std::optional<QPoint> client_;
  QMargins frame_;
};

}  // namespace skorvane::ui

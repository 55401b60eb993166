#pragma once
// The game shown larger on large screens: the whole main window and its
// dialogs at any whole number of times their size that the screen takes. The
// rink stays crisp (each of its pixels an N x N square of screen pixels), the
// panel, the labels and the fonts grow N times, and the pointer is mapped back
// to rink and panel pixels, so that play is the same at every zoom.

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace skorvane::ui {

inline constexpr int SmallestZoom = 1;
// The largest zoom the game takes at all, from the settings file or the
// command line; the screen decides which of them fit.
inline constexpr int LargestZoom = 16;
// The zooms the View menu always lists, offered or not; larger ones are
// listed while they fit the screen.
inline constexpr int ListedZoom = 3;

// The zoom is remembered in its own section of the settings file.
inline constexpr std::string_view ViewSection = "VIEW";
inline constexpr std::string_view ZoomKey = "ZOOM";
// The View menu's switches, kept beside the zoom: "1" on, "0" off; anything
// else (missing, damaged) is on.
inline constexpr std::string_view PauseWhenInactiveKey = "PAUSEINACTIVE";
inline constexpr std::string_view SoundKey = "SOUND";
inline bool SwitchFromSetting(const std::optional<std::string>& value) {
  return !(value && *value == "0");
}
inline std::string_view SwitchSetting(bool on) { return on ? "1" : "0"; }

// The zoom `text` names: a whole number from SmallestZoom to LargestZoom in
// plain digits, without a sign, a leading zero or anything around it.
std::optional<int> ParseZoom(std::string_view text);
// The zoom a stored value names (see ParseZoom); anything else (a missing
// key, an empty or damaged value) is 1.
int ZoomFromSetting(const std::optional<std::string>& value);
std::string ZoomSetting(int zoom);
// The largest zoom at which the window, `outerAt(zoom)` big with its frame,
// fits in `room`; 1 when none does, as the game is shown in any case.
int LargestZoomThatFits(QSize room, const std::function<QSize(int)>& outerAt);
// The zoom one step in or out among those that fit, `largest` being the
// largest of them: in, the next larger if it fits; out, the largest smaller
// one that fits. Either is `zoom` itself when there is none.
int FittingZoomIn(int zoom, int largest);
int FittingZoomOut(int zoom, int largest);
// What standard error is told when --scale asks for `asked`, larger than the
// screen (`screen` big) takes, and the game shows `shown` instead.
std::string ScaleDoesNotFit(int asked, QSize screen, int shown);

inline QRect Zoomed(const QRect& r, int zoom) {
  return QRect(r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom);
}
inline QSize Zoomed(const QSize& s, int zoom) { return s * zoom; }
inline QPoint Zoomed(const QPoint& p, int zoom) { return p * zoom; }
// The smallest area of unzoomed pixels that covers `r`, an area of zoomed ones.
QRect Covering(const QRect& r, int zoom);
// A pointer position over a zoomed surface, in the surface's own pixels: the
// pixel whose N x N square it lies in, as at 1x the pixel under the pointer.
QPointF PointerPixel(const QPointF& at, int zoom);
// `font` at `zoom` times its size.
QFont ZoomedFont(const QFont& font, int zoom);

// A fixed-size dialog laid out at 1x, shown at `zoom`: its size, its children's
// places and every font in it (its own, which the children that keep theirs
// inherit, and each child's own) `zoom` times larger. Pictures are the
// dialog's to scale.
void ZoomDialog(QWidget& dialog, int zoom);

}  // namespace skorvane::ui

#pragma once
// Whether the game has a display to show on, asked just before the
// QApplication is made: Qt's X11 (xcb) and Wayland platforms end the process
// with an abort when theirs cannot be opened, and their advice to reinstall
// the program does not fit. The platforms that need no display (offscreen,
// minimal, vnc, linuxfb, eglfs, ...) are never asked about. Options that need
// no window (--version, --help) are answered before and never come here.

#include <functional>
#include <string>
#include <vector>

namespace skorvane::ui {

struct DisplayEnvironment {
  std::string platform;        // -platform's value, else QT_QPA_PLATFORM; empty for Qt's default
  std::string x11Display;      // -display's value, else DISPLAY; empty when neither
  std::string waylandDisplay;  // WAYLAND_DISPLAY; empty when unset
  std::string runtimeFolder;   // XDG_RUNTIME_DIR, where a relative Wayland display's socket is
  // Whether the X display of that name answers; whether the Wayland socket at
  // that path does.
  std::function<bool(const std::string&)> canOpenX;
  std::function<bool(const std::string&)> canOpenWayland;
};

// Empty when the platform needs no display or one of the displays it may use
// answers; else the one line to print (from "skorvane: ") saying which
// display could not be opened, or that none is named.
std::string DisplayProblem(const DisplayEnvironment& environment);

// The environment of this process and the Qt arguments `qtArgs` (as
// QtArguments gives them, null-ended), with the X display tried through xcb
// and the Wayland socket through connect(2).
DisplayEnvironment ProcessDisplayEnvironment(const std::vector<char*>& qtArgs);

// Prints the problem to stderr and gives true when there is one.
bool ReportMissingDisplay(const std::vector<char*>& qtArgs);

}  // namespace skorvane::ui

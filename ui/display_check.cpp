/*
 * Works out whether an X11 or Wayland display can be opened for the platform Qt will be given, and
 * words the one line printed when none can. ReportMissingDisplay gathers the variables and Qt's
 * options through ProcessDisplayEnvironment, hands them to DisplayProblem and prints what comes
 * back, an empty string meaning that there is nothing to report. The two trials are function
 * members of DisplayEnvironment, so DisplayProblem reads no variable and opens no connection by
 * itself.
 */
#include "ui/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "records/printable_text.h"

namespace skorvane::ui {
namespace {

struct Kinds {
  bool x11 = false, wayland = false;
};

// Which of the two display kinds the platform list asks for; none when one of
// its entries needs no display, since Qt falls back to it.
Kinds KindsOf(const std::string& platform) {
  // No platform named means Qt's default, so both kinds are candidates and one that answers is
  // enough.
  if (platform.empty()) return {true, true};
  Kinds kinds;
  std::string_view rest = platform;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    // At the last entry `end` is npos: the whole rest was the entry, and an empty rest ends the
    // loop. "wayland;xcb" gives "wayland", then "xcb".
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Without the plugin's own arguments, in lower case as Qt takes it.
    std::string name(entry.substr(0, entry.find(':')));
    for (char& c : name) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (name.empty()) continue;
    if (name == "xcb") {
      kinds.x11 = true;
    } else if (name.starts_with("wayland")) {
      // Matched by its beginning, so "wayland-egl" counts as well as "wayland".
      kinds.wayland = true;
    } else {
      // This also drops the kinds found so far: "xcb;offscreen" gives neither, and DisplayProblem
      // then returns before trying any display.
      return {};
    }
  }
  return kinds;
}

// A display's name as the line shows it: from the environment, so escaped.
std::string Quoted(const std::string& name) { return "'" + Printable(name) + "'"; }

// The socket's path: an absolute name as it is, else the name inside the runtime folder. An empty
// result means a relative name without a runtime folder, which DisplayProblem words as a cause of
// its own.
std::string WaylandSocket(const DisplayEnvironment& environment, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  if (environment.runtimeFolder.empty()) return {};
  return environment.runtimeFolder + "/" + name;
}

// An unset variable and an empty one both come out empty; a string made from getenv's null would
// be undefined behaviour.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool XAnswers(const std::string& name) {
  xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
  // xcb_connect gives a connection object even when it fails, so failure shows only in its error
  // state, and the object must be disconnected either way to free it.
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

bool SocketAnswers(const std::string& path) {
  sockaddr_un address{};
  // The path must fit with its ending zero, since the copy below takes size() + 1 bytes. With a
  // sun_path of 108 bytes, as on Linux, 107 characters is the longest.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::string DisplayProblem(const DisplayEnvironment& environment) {
  const Kinds kinds = KindsOf(environment.platform);
  if (!kinds.x11 && !kinds.wayland) return {};
  // Asked for Wayland by name, the Wayland library takes wayland-0 when
  // WAYLAND_DISPLAY is unset; Qt's default platform only turns to Wayland
  // when a display is named.
  const bool waylandByName = kinds.wayland && !environment.platform.empty();
  const std::string wayland = environment.waylandDisplay.empty() && waylandByName
                                  ? std::string("wayland-0")
                                  : environment.waylandDisplay;
  // X is tried first, and Wayland only when X is not wanted, not named or does not answer. Both
  // functions must be set when their display is named: calling an empty std::function throws.
  if (kinds.x11 && !environment.x11Display.empty() && environment.canOpenX(environment.x11Display))
    return {};
  if (kinds.wayland && !wayland.empty() &&
      environment.canOpenWayland(WaylandSocket(environment, wayland)))
    return {};

  // From here no wanted display has answered. Each kind asked for gets its reason and the other
  // stays empty, which is how the joining below knows what to mention.
  std::string x11Why, waylandWhy;
  if (kinds.x11) {
    x11Why = environment.x11Display.empty()
                 ? "DISPLAY is not set"
                 : "the X display " + Quoted(environment.x11Display) + " cannot be opened";
  }
  if (kinds.wayland) {
    if (wayland.empty()) {
      waylandWhy = "WAYLAND_DISPLAY is not set";
    } else if (WaylandSocket(environment, wayland).empty()) {
      waylandWhy = "the Wayland display " + Quoted(wayland) +
                   " cannot be found (XDG_RUNTIME_DIR is not set)";
    } else {
      waylandWhy = "the Wayland display " + Quoted(wayland) + " cannot be opened";
    }
  }
  std::string why;
  if (kinds.x11 && kinds.wayland && environment.x11Display.empty() && wayland.empty()) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else if (!x11Why.empty() && !waylandWhy.empty()) {
    // For the default platform with DISPLAY ":0" failing and WAYLAND_DISPLAY unset: "the X display
    // ':0' cannot be opened and WAYLAND_DISPLAY is not set".
    why = x11Why + " and " + waylandWhy;
  } else {
    why = x11Why.empty() ? waylandWhy : x11Why;
  }
  return "skorvane: no display to show the game on: " + why;
}

DisplayEnvironment ProcessDisplayEnvironment(const std::vector<char*>& qtArgs) {
  DisplayEnvironment environment{
      .platform = Variable("QT_QPA_PLATFORM"),
      .x11Display = Variable("DISPLAY"),
      .waylandDisplay = Variable("WAYLAND_DISPLAY"),
      .runtimeFolder = Variable("XDG_RUNTIME_DIR"),
      .canOpenX = XAnswers,
      .canOpenWayland = SocketAnswers,
  };
  // Qt reads its options with one dash or two; the value is the next argument.
  for (std::size_t i = 1; i + 1 < qtArgs.size() && qtArgs[i + 1] != nullptr; ++i) {
    // The loop's bounds guarantee a value after this option, so an option standing last is
    // ignored.
    std::string_view option = qtArgs[i];
    if (option.starts_with("--")) option.remove_prefix(1);
    // The argument replaces what the variable gave, and a later option replaces an earlier one.
    if (option == "-platform") environment.platform = qtArgs[i + 1];
    if (option == "-display") environment.x11Display = qtArgs[i + 1];
  }
  return environment;
}

bool ReportMissingDisplay(const std::vector<char*>& qtArgs) {
  const std::string problem = DisplayProblem(ProcessDisplayEnvironment(qtArgs));
  if (problem.empty()) return false;
  std::fprintf(stderr, "%s\n", problem.c_str());
  return true;
}

}  // namespace skorvane::ui

// The display check before Qt starts: which platforms need a display, which
// display each may use, and the line that names what is missing.

#include "ui/display_check.h"

#include <gtest/gtest.h>

#include <string>

namespace skorvane::ui {
namespace {

// Table rows become DisplayEnvironment values whose two probes are lambdas answering from the row,
// so DisplayProblem can be run without a real X server or Wayland socket. Its text is compared
// whole, prefix included, and an empty string means the game may start. The second test covers the
// step before that, in which ProcessDisplayEnvironment fills such an environment from the
// program's arguments.
struct DisplayCase {
  const char* what;
  const char* platform;
  const char* x11;
  const char* wayland;
  const char* runtime;
  bool xAnswers, waylandAnswers;
  const char* problem;  // what follows "skorvane: no display to show the game on: "; null: none
};

// With no platform named, one answering display is enough and a failure speaks of both. A named
// platform is judged by its own display: xcb fails with "DISPLAY is not set" though Wayland would
// answer. The name wayland-0 is assumed only when wayland is asked for by name; with no platform,
// an unset WAYLAND_DISPLAY is reported as unset.
TEST(DisplayCheckTest, NamesTheMissingDisplayOnlyWhereThePlatformNeedsOne) {
  const DisplayCase cases[] = {
      {"nothing named", "", "", "", "/run/user/1", false, false,
       "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"an X display that answers", "", ":0", "", "", true, false, nullptr},
      {"an X display that does not", "", ":7", "", "", false, false,
       "the X display ':7' cannot be opened and WAYLAND_DISPLAY is not set"},
      {"a Wayland display beside a dead X one", "", ":7", "wayland-1", "/run/user/1", false, true,
       nullptr},
      {"neither answers", "", ":7", "wayland-1", "/run/user/1", false, false,
       "the X display ':7' cannot be opened and the Wayland display 'wayland-1' cannot be opened"},
      {"offscreen needs none", "offscreen", "", "", "", false, false, nullptr},
      {"minimal with its arguments", "minimal:enable_fonts", "", "", "", false, false, nullptr},
      {"a list falling back to offscreen", "xcb;offscreen", "", "", "", false, false, nullptr},
      {"xcb alone ignores Wayland", "xcb", "", "wayland-1", "/run/user/1", false, true,
       "DISPLAY is not set"},
      {"wayland by name takes wayland-0", "wayland", "", "", "/run/user/1", false, true, nullptr},
      {"wayland by name, no socket", "wayland", ":0", "", "/run/user/1", true, false,
       "the Wayland display 'wayland-0' cannot be opened"},
      {"a relative Wayland name without XDG_RUNTIME_DIR", "wayland-egl", "", "wayland-1", "", false,
       true, "the Wayland display 'wayland-1' cannot be found (XDG_RUNTIME_DIR is not set)"},
      {"an absolute Wayland socket", "wayland", "", "/tmp/w", "", false, true, nullptr},
      // Qt takes the plugin's name in any case.
      {"XCB in capitals", "XCB", "", "wayland-1", "/run/user/1", false, true, "DISPLAY is not set"},
      // The names come from the environment: escaped, they cannot drive the terminal.
      {"display names with control characters", "", ":7\x1b]0;t\x07", "w\r\nPROVED\xe2\x80\xae",
       "/run/user/1", false, false,
       "the X display ':7\\x1B]0;t\\x07' cannot be opened and the Wayland display "
       "'w\\x0D\\x0APROVED\\u{202E}' cannot be opened"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string socketAsked;
    // The probes capture the row and socketAsked by reference, so the environment must not outlive
    // this pass of the loop.
    const DisplayEnvironment environment{
        .platform = c.platform,
        .x11Display = c.x11,
        .waylandDisplay = c.wayland,
        .runtimeFolder = c.runtime,
        .canOpenX = [&](const std::string&) { return c.xAnswers; },
        .canOpenWayland =
            [&](const std::string& path) {
              socketAsked = path;
              // An empty path is refused even where the row says Wayland answers, so a lookup that
              // yields no path cannot pass as a display.
              return c.waylandAnswers && !path.empty();
            },
    };
    const std::string problem = DisplayProblem(environment);
    // A null problem needs its own branch, since appending a null pointer to a std::string is
    // undefined.
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem, std::string("skorvane: no display to show the game on: ") + c.problem);
    }
    // Rows whose Wayland probe was not called leave socketAsked empty and skip this. Otherwise a
    // relative name must be joined to the runtime folder: "/run/user/1" and "wayland-1" give
    // "/run/user/1/wayland-1".
    if (!socketAsked.empty() && std::string(c.wayland).starts_with("wayland-1")) {
      EXPECT_EQ(socketAsked, std::string(c.runtime) + "/wayland-1");
    }
  }
}

TEST(DisplayCheckTest, QtsOwnOptionsNameThePlatformAndTheXDisplay) {
  std::string program = "skorvane", platform = "-platform", offscreen = "offscreen",
              display = "--display", name = ":42";
  // Laid out like argv, with writable strings that outlive the call and a closing null pointer.
  // One option has a single dash and the other two, and each takes the next argument as its value.
  const std::vector<char*> args = {program.data(), platform.data(), offscreen.data(),
                                   display.data(), name.data(),     nullptr};
  const DisplayEnvironment environment = ProcessDisplayEnvironment(args);
  EXPECT_EQ(environment.platform, "offscreen");
  EXPECT_EQ(environment.x11Display, ":42");
}

}  // namespace
}  // namespace skorvane::ui

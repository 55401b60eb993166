#pragma once
// Qt's own messages on standard error, and the start of Qt's platform plugin.
//
// Qt's warnings may quote a path, a plugin's name or an environment variable:
// once PrintQtMessagesPrintably() is called, each message is printed as one
// line in Qt's format (QT_MESSAGE_PATTERN, else "category: message"), through
// Printable() like every other text the program prints, its own line breaks
// escaped too.
//
// While a PlatformStart is held (around the making of the QApplication), Qt's
// messages are held back. A fatal message meanwhile -- a plugin that is there
// but cannot start: eglfs without a DRM device, minimalegl without EGL, or a
// list none of whose plugins starts -- ends the program at once with status 1
// and one line where Qt would abort:
//   skorvane: the platform plugin 'NAME' cannot be started: FATAL; Qt said: HELD
// ("none of the platform plugins in 'LIST' can be started" for a list; FATAL
// left out when it is only Qt's advice to reinstall the program; HELD the held
// messages, "; " between them). A platform that starts without any screen
// (linuxfb without a framebuffer) is told the same way, with "it has no screen
// to show the game on". Once the platform has started, the held messages are
// printed as they came.

#include <string>
#include <vector>

namespace skorvane::ui {

void PrintQtMessagesPrintably();

class PlatformStart {
 public:
  // `platform` as ProcessPlatformRequest gives it; empty for Qt's default.
  explicit PlatformStart(std::string platform);
  ~PlatformStart();
  PlatformStart(const PlatformStart&) = delete;
  PlatformStart& operator=(const PlatformStart&) = delete;

  // After the QApplication is made. With a screen, prints the held messages
  // and gives true; without one, prints the one line and gives false (the
  // program then ends with status 1).
  bool Started(bool hasScreen);
};

// The one line for a platform that cannot start: `messages` are Qt's, as
// printed (already printable), `why` what the game itself saw, if anything.
std::string StartFailureLine(const std::string& platform, const std::vector<std::string>& messages,
                             const std::string& why);

}  // namespace skorvane::ui

#pragma once
// Handing a URL to the desktop's opener program (xdg-open in the game) in a
// process of its own, without waiting for it: the program starting is not
// the page opening, for xdg-open with no browser to hand the page to starts
// and exits with a failure some time later.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QProcess;

namespace skorvane::ui {

// The program the game hands its help page to.
inline constexpr const char* DesktopOpenerProgram = "xdg-open";

// Starts `program` with `url` (encoded) as its one argument, and returns at
// once. `done` runs once, from the event loop or before this returns: with
// false if the program cannot be started, crashes, or exits with a status
// other than 0, with true when it exits with 0; never once `owner` is gone.
// A program still running when the game ends is left running. Returns the
// process, which deletes itself (later) once `done` was told.
QProcess* StartUrlProgram(const QString& program, const QUrl& url, const QObject* owner,
                          std::function<void(bool opened)> done);

}  // namespace skorvane::ui

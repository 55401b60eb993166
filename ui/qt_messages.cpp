/*
 * Sends Qt's messages to standard error as single lines, or collects them while a platform plugin
 * starts. The message handler and PlatformStart share one state under one mutex. The constructor
 * begins the collecting; Started, or else the destructor, ends it and empties the list. A fatal
 * message in between ends the process with a line built from what was collected.
 */
#include "ui/qt_messages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "records/printable_text.h"

namespace skorvane::ui {
namespace {

// Qt's fatal message when no platform plugin started, whose advice to
// reinstall the program does not fit: the messages before it say why.
constexpr std::string_view NoPluginStarted =
    "This application failed to start because no Qt platform plugin could be initialized";

struct Held {
  std::mutex mutex;
  bool holding = false;
  std::string platform;
  std::vector<std::string> messages;
};

// Made on first use, which C++ guards against races: Qt may call the handler from different
// threads.
Held& Start() {
  static Held held;
  return held;
}

std::string Line(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Trailing line ends go before Printable, which would show them as escapes; Print adds the real
  // one.
  std::string text = qFormatLogMessage(type, context, message).toStdString();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return Printable(text);
}

void Print(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const std::string line = Line(type, context, message);
  Held& start = Start();
  std::lock_guard lock(start.mutex);
  if (!start.holding) {
    Print(line);  // a fatal one goes on to Qt's abort
    return;
  }
  if (type != QtFatalMsg) {
    start.messages.push_back(line);
    return;
  }
  // Tested on the bare message, since the formatted line may begin with a category.
  const bool advice = message.toStdString().starts_with(NoPluginStarted);
  Print(StartFailureLine(start.platform, start.messages, advice ? std::string() : line));
  // Runs no destructors, so ~PlatformStart cannot print the held messages a second time.
  std::_Exit(1);
}

}  // namespace

void PrintQtMessagesPrintably() { qInstallMessageHandler(OnMessage); }

std::string StartFailureLine(const std::string& platform, const std::vector<std::string>& messages,
                             const std::string& why) {
  std::string line;
  if (platform.empty()) {
    line = "skorvane: Qt's default platform plugin cannot be started";
  } else if (platform.find(';') == std::string::npos) {
    // A semicolon marks a list: "eglfs;linuxfb" gets the "none of" wording, "eglfs" alone this
    // one.
    line = "skorvane: the platform plugin '" + Printable(platform) + "' cannot be started";
  } else {
    line = "skorvane: none of the platform plugins in '" + Printable(platform) + "' can be started";
  }
  if (!why.empty()) line += ": " + Printable(why);
  std::string said;
  for (const std::string& message : messages) said += (said.empty() ? "" : "; ") + message;
  if (!said.empty()) line += "; Qt said: " + Printable(said);
  return line;
}

PlatformStart::PlatformStart(std::string platform) {
  Held& start = Start();
  std::lock_guard lock(start.mutex);
  start.holding = true;
  start.platform = std::move(platform);
  start.messages.clear();
}

PlatformStart::~PlatformStart() {
  Held& start = Start();
  std::lock_guard lock(start.mutex);
  // Started has already printed and cleared everything; only a start that never reached it goes on
  // from here.
  if (!start.holding) return;
  start.holding = false;
  for (const std::string& message : start.messages) Print(message);
  start.messages.clear();
}

bool PlatformStart::Started(bool hasScreen) {
  Held& start = Start();
  std::lock_guard lock(start.mutex);
  start.holding = false;
  if (!hasScreen) {
    Print(StartFailureLine(start.platform, start.messages, "it has no screen to show the game on"));
  } else {
    for (const std::string& message : start.messages) Print(message);
  }
  start.messages.clear();
  return hasScreen;
}

}  // namespace skorvane::ui

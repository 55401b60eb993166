/*
 * Reads a trace script line by line and turns each line into a ScriptLine stamped with its time. A
 * line moves from the stream to raw_, is parsed by Peek into next_ and leaves through Take, so a
 * faulty line raises BadLine only once it is asked for. Parsing depends on the lines before it:
 * scriptTime_ adds up the waits, and commandSeen_ closes the record section. Lines must therefore
 * be parsed once each and in order.
 */
#include "tools/matchtrace/script.h"

#include <cmath>
#include <string_view>

#include "sim/levels.h"
#include "tools/trace/script_words.h"
#include "tools/trace/tick_line.h"

namespace skorvane::matchtrace {
namespace {

using trace::BadLine;
using trace::Expect;
using trace::IsBlank;
using trace::Number;
using trace::Tokens;
using trace::Whole;

// Script times stay whole numbers of milliseconds that a double holds exactly.
constexpr double MaxTime = 0x1p53;
constexpr int RecordTextMaxLength = 49;

// The line without the carriage return that ends it, if any.
std::string_view WithoutLineEnd(std::string_view raw) {
  // getline removes only the line feed, so a script with CRLF line ends still carries the carriage
  // return here.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return raw;
}

// What follows the `k`-th token (from 0) and the single blank after it, up to
// the end of the line; nothing when the line ends with that token.
std::optional<std::string> RestAfter(std::string_view raw, std::size_t k) {
  // For "record 2 3 : 1" and k = 1 the scan stops after "2" and the result is "3 : 1", inner
  // blanks kept, which joining the tokens would not do.
  raw = WithoutLineEnd(raw);
  std::size_t i = 0;
  for (std::size_t seen = 0;; ++seen) {
    while (i < raw.size() && IsBlank(raw[i])) ++i;
    while (i < raw.size() && !IsBlank(raw[i])) ++i;
    if (seen == k) break;
  }
  // A line ending in one blank after the token gets past this test and gives an empty string, not
  // nothing.
  if (i >= raw.size()) return std::nullopt;
  return std::string(raw.substr(i + 1));
}

std::string Joined(const std::vector<std::string_view>& tokens) {
  std::string text;
  for (const std::string_view token : tokens) {
    if (!text.empty()) text += ' ';
    text += token;
  }
  return text;
}

// A pointer coordinate as the 32-bit float the event carries.
float Coordinate(std::string_view token) {
  // A double such as 1e39 is finite but beyond a float's range, so finiteness is tested after the
  // narrowing.
  const float value = static_cast<float>(Number(token));
  if (!std::isfinite(value)) throw BadLine{"coordinate out of range: '" + std::string(token) + "'"};
  return value;
}

std::int64_t Milliseconds(std::string_view token, double lo, const char* what) {
  return static_cast<std::int64_t>(Whole(token, lo, MaxTime, what));
}

void CheckRecordText(const std::string& text) {
  if (text.empty() || text.size() > RecordTextMaxLength)
    throw BadLine{"a record text holds 1 to 49 characters"};
  for (const char c : text) {
    // A byte above 0x7F fails either way: it is negative where char is signed and above 0x7E where
    // it is not.
    if (c < 0x20 || c > 0x7E) throw BadLine{"a record text holds printable ASCII only"};
  }
  if (text.front() == ' ' || text.back() == ' ')
    throw BadLine{"a record text has no blank at either end"};
}

}  // namespace

// Makes raw_ hold the next line that is neither blank nor a comment, and returns false at the end
// of input. A line already waiting is kept, so repeated calls are harmless. Skipped lines are
// counted too, so error messages give the line's place in the file.
bool Script::ReadRaw() {
  if (raw_) return true;
  std::string line;
  while (std::getline(in_, line)) {
    ++lineNumber_;
    const std::vector<std::string_view> tokens = Tokens(line);
    // The empty test comes first because front() needs a token.
    if (tokens.empty() || tokens.front().front() == '#') continue;
    raw_ = std::move(line);
    return true;
  }
  return false;
}

// Looks at the first word without parsing, so the first line after the records stays in raw_ and
// its errors wait for Peek.
bool Script::NextIsRecord() {
  if (next_) return next_->command == Command::Record;
  return ReadRaw() && Tokens(*raw_).front() == "record";
}

// Parses a line at most once, since parsing a wait a second time would add its delay twice. The
// pointer holds until the next Take.
const ScriptLine* Script::Peek() {
  if (next_) return &*next_;
  if (!ReadRaw()) return nullptr;
  ScriptLine line = Parse(*raw_);
  raw_.reset();
  line.number = lineNumber_;
  next_ = std::move(line);
  return &*next_;
}

// Needs a line to be left: at the end of input Peek fills nothing and there is no value to move
// out. Callers check with Peek or NextIsRecord first.
ScriptLine Script::Take() {
  Peek();
  ScriptLine line = std::move(*next_);
  next_.reset();
  return line;
}

// Counts on at least one token in raw, which ReadRaw ensures.
ScriptLine Script::Parse(const std::string& raw) {
  const std::vector<std::string_view> t = Tokens(raw);
  const std::string_view command = t[0];
  ScriptLine line;
  line.written = Joined(t);
  if (command == "record") {
    if (commandSeen_) throw BadLine{"record lines come before every other command"};
    if (t.size() < 3) throw BadLine{"wrong number of tokens, expected: record L TEXT"};
    line.command = Command::Record;
    line.value = static_cast<int>(Whole(t[1], 0, HighestLevel, "level"));
    line.text = RestAfter(raw, 1);
    CheckRecordText(line.text.value_or(""));
  } else {
    commandSeen_ = true;
    if (command == "draws") {
      line.command = Command::Draws;
      line.draws = trace::DrawValues(t);
    } else if (command == "wait") {
      Expect(t, 1, "wait MS");
      line.command = Command::Wait;
      const std::int64_t ms = Milliseconds(t[1], 0, "wait");
      // Compares with the room left, so the sum stays within MaxTime. After "wait 100", a "wait
      // 50" brings the script time to 150.
      if (static_cast<double>(ms) > MaxTime - static_cast<double>(scriptTime_))
        throw BadLine{"script time out of range"};
      scriptTime_ += ms;
    } else if (command == "at") {
      Expect(t, 1, "at T");
      line.command = Command::At;
      const std::int64_t at = Milliseconds(t[1], 0, "time");
      // An equal time is allowed and moves nothing.
      if (at < scriptTime_)
        throw BadLine{"time " + std::string(t[1]) + " lies before the script time " +
                      std::to_string(scriptTime_)};
      scriptTime_ = at;
    } else if (command == "move") {
      Expect(t, 3, "move rink|panel|buffer X Y");
      line.command = Command::Input;
      Surface over = Surface::VisibleRink;
      if (t[1] == "rink") {
        over = Surface::VisibleRink;
      } else if (t[1] == "buffer") {
        over = Surface::BackBuffer;
      } else if (t[1] == "panel") {
        over = Surface::SidePanel;
      } else {
        throw BadLine{"unknown surface '" + std::string(t[1]) + "'"};
      }
      const float x = Coordinate(t[2]);
      const float y = Coordinate(t[3]);
      // Moves leave heard unset, so the runner applies them without printing an "in" line.
      line.input = PointerMove{.over = over, .x = x, .y = y};
    } else if (command == "press") {
      Expect(t, 1, "press B");
      line.command = Command::Input;
      const auto button = static_cast<int>(Whole(t[1], 1, 4, "button"));
      // The range check lets 1 to 4 through; dropping 3 leaves 1, 2 and 4 for the cast to Button.
      if (button == 3) throw BadLine{"button out of range: '" + std::string(t[1]) + "'"};
      line.input = ButtonPress{.over = Surface::VisibleRink, .button = static_cast<Button>(button)};
      line.heard = "press " + std::to_string(button);
    } else if (command == "level") {
      Expect(t, 1, "level L");
      line.command = Command::Input;
      const auto level = static_cast<int>(Whole(t[1], 0, HighestLevel, "level"));
      line.input = LevelCommand{level};
      line.heard = "level " + std::to_string(level);
    } else if (command == "start" || command == "help" || command == "about" ||
               command == "records" || command == "timeclick") {
      Expect(t, 0, "the command alone");
      line.command = Command::Input;
      line.input = command == "start"     ? MatchInput(StartCommand{})
                   : command == "help"    ? MatchInput(HelpCommand{})
                   : command == "about"   ? MatchInput(AboutCommand{})
                   : command == "records" ? MatchInput(RecordsCommand{})
                                          : MatchInput(TimeLeftClick{});
      line.heard = std::string(command);
    } else if (command == "answer") {
      line.command = Command::Answer;
      line.text = RestAfter(raw, 0);
      if (line.text && line.text->empty()) line.text.reset();  // "answer " is a plain OK
    } else if (command == "autoanswer") {
      if (t.size() < 2) throw BadLine{"wrong number of tokens, expected: autoanswer MS [NAME]"};
      if (t[1] == "off") {
        Expect(t, 1, "autoanswer off");
        line.command = Command::AutoAnswerOff;
      } else {
        line.command = Command::AutoAnswer;
        line.ms = Milliseconds(t[1], 0, "autoanswer delay");
        // "autoanswer 500 Ann Lee" gives a delay of 500 and the name "Ann Lee"; without a name the
        // text is empty.
        line.text = RestAfter(raw, 1).value_or("");
      }
    } else {
      throw BadLine{"unknown command '" + std::string(command) + "'"};
    }
  }
  // Taken after the command has run, so a wait or at line carries the time it leads to, and the
  // lines after it share that stamp.
  line.stamp = scriptTime_;
  return line;
}

}  // namespace skorvane::matchtrace

#pragma once
// matchtrace's script, read one line ahead: each command line parsed and
// checked as it is reached, with its line number and the script time it is
// stamped with (wait and at move that time; every other line takes it as it
// stands). Blank lines and comments are skipped. A line that does not read
// throws trace::BadLine before anything of it is carried out.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "match/match_input.h"

namespace skorvane::matchtrace {

enum class Command : std::uint8_t {
  Record,         // record L TEXT
  Draws,          // draws R1 R2 ...
  Wait,           // wait MS
  At,             // at T
  Input,          // move, press B, start, level L, help, about, records, timeclick
  Answer,         // answer, answer NAME
  AutoAnswer,     // autoanswer MS [NAME]
  AutoAnswerOff,  // autoanswer off
};

struct ScriptLine {
  std::uint64_t number = 0;  // in the script, from 1
  std::int64_t stamp = 0;    // the script time the line is carried out at
  Command command = Command::Wait;
  int value = 0;                     // record: the level
  std::optional<MatchInput> input;   // what an input line gives the match
  std::optional<std::string> heard;  // how the trace shows it ("press 2"), if it does
  std::vector<double> draws;         // draws
  std::int64_t ms = 0;               // autoanswer
  std::optional<std::string> text;   // record: the text; answer, autoanswer: the name, if any
  std::string written;               // the line's tokens joined by single spaces
};

class Script {
 public:
  explicit Script(std::istream& in) : in_(in) {}

  // The next command line, parsed, or nullptr at the end of the script.
  const ScriptLine* Peek();
  // Takes the line Peek returned.
  ScriptLine Take();
  // Whether the next command line is a record line; reads no further than its
  // first word.
  bool NextIsRecord();

  // The number of the line read last, for an error that is not the line's own.
  std::uint64_t LineNumber() const { return lineNumber_; }

 private:
  bool ReadRaw();  // the next line that is not blank or a comment into raw_
  ScriptLine Parse(const std::string& raw);

  std::istream& in_;
  std::uint64_t lineNumber_ = 0;
  std::int64_t scriptTime_ = 0;
  bool commandSeen_ = false;  // a line other than record has been read
  std::optional<std::string> raw_;
  std::optional<ScriptLine> next_;
};

}  // namespace skorvane::matchtrace

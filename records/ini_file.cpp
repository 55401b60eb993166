#include "records/ini_file.h"

#include <cstddef>

namespace skorvane {
namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// One line of the text: [begin, contentEnd) is the line, [contentEnd, end) its
// ending ("\n", "\r\n", "\r", or nothing for a last line without one).
struct LineSpan {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;       // section or key name, trimmed
  std::size_t valueBegin = 0;  // key lines: offset in the text where the value starts
};

LineSpan LineAt(std::string_view text, std::size_t begin) {
  LineSpan line;
  line.begin = begin;
  const std::size_t brk = text.find_first_of("\r\n", begin);
  if (brk == std::string_view::npos) {
    line.contentEnd = line.end = text.size();
  } else {
    line.contentEnd = brk;
    const bool crlf = text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n';
    line.end = brk + (crlf ? 2 : 1);
  }
  return line;
}

ParsedLine Parse(std::string_view text, const LineSpan& line) {
  std::size_t start = line.begin;
  if (start == 0 && text.substr(0, Bom.size()) == Bom) start = Bom.size();
  if (start > line.contentEnd) start = line.contentEnd;
  const std::string_view content = text.substr(start, line.contentEnd - start);
  const std::string_view trimmed = TrimBlanks(content);
  ParsedLine parsed;
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return parsed;
  if (trimmed.front() == '[') {
    const std::size_t close = trimmed.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      parsed.kind = LineKind::Section;
      parsed.name = TrimBlanks(trimmed.substr(1, close - 1));
    }
    return parsed;
  }
  const std::size_t eq = content.find('=');
  if (eq == std::string_view::npos) return parsed;
  const std::string_view key = TrimBlanks(content.substr(0, eq));
  if (key.empty()) return parsed;
  parsed.kind = LineKind::Key;
  parsed.name = key;
  std::size_t value = start + eq + 1;
  while (value < line.contentEnd && IsBlank(text[value])) ++value;
  parsed.valueBegin = value;
  return parsed;
}

// Where a key stands, or where it would go.
struct Lookup {
  bool sectionFound = false;
  bool keyFound = false;
  LineSpan keyLine;            // the key's line when found
  std::size_t valueBegin = 0;  // where its value starts when found
  LineSpan lastLine;           // section found, key not: the line to add the key after
};

Lookup Find(std::string_view text, std::string_view section, std::string_view key) {
  Lookup found;
  bool inSection = false;
  for (std::size_t at = 0; at < text.size();) {
    const LineSpan line = LineAt(text, at);
    at = line.end;
    const ParsedLine parsed = Parse(text, line);
    if (parsed.kind == LineKind::Section) {
      if (inSection) break;  // the end of the first appearance of the section
      if (SameName(parsed.name, section)) {
        inSection = true;
        found.sectionFound = true;
        found.lastLine = line;
      }
    } else if (inSection && parsed.kind == LineKind::Key) {
      if (SameName(parsed.name, key)) {
        found.keyFound = true;
        found.keyLine = line;
        found.valueBegin = parsed.valueBegin;
        return found;
      }
      found.lastLine = line;
    }
  }
  return found;
}

std::string_view LineEndingOf(std::string_view text) {
  const std::size_t brk = text.find_first_of("\r\n");
  if (brk == std::string_view::npos || text[brk] == '\n') return "\n";
  return brk + 1 < text.size() && text[brk + 1] == '\n' ? "\r\n" : "\r";
}

// The value from its first byte that is not a blank: what a reader takes as
// the value's start. Blanks at its end are written.
std::string WritableValue(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::size_t start = 0;
  while (start < out.size() && IsBlank(out[start])) ++start;
  return out.substr(start);
}

bool HasLineBreak(std::string_view name) {
  return name.find('\n') != std::string_view::npos || name.find('\r') != std::string_view::npos;
}

}  // namespace

bool IniText::IsValidSectionName(std::string_view name) {
  return !name.empty() && TrimBlanks(name).size() == name.size() && !HasLineBreak(name) &&
         name.find(']') == std::string_view::npos;
}

bool IniText::IsValidKeyName(std::string_view name) {
  return !name.empty() && TrimBlanks(name).size() == name.size() && !HasLineBreak(name) &&
         name.find('=') == std::string_view::npos && name.front() != '[' && name.front() != ';' &&
         name.front() != '#';
}

// What must go at `at`, the end of a line, before a new line can follow it:
// nothing after an LF; after a CR, the LF that makes it CR LF unless the
// text's lines end in CR alone; else the text's own line ending. (At the start
// of the text, or right after a lone byte order mark, nothing.)
std::string IniText::BreakNeededAt(std::size_t at, std::string_view eol) const {
  if (at == 0 || std::string_view(bytes_).substr(0, at) == Bom) return {};
  if (bytes_[at - 1] == '\n') return {};
  if (bytes_[at - 1] == '\r') return eol == "\r" ? std::string() : std::string("\n");
  return std::string(eol);
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view key) const {
  const Lookup found = Find(bytes_, section, key);
  if (!found.keyFound) return std::nullopt;
  const std::string_view text = bytes_;
  return std::string(
      TrimBlanks(text.substr(found.valueBegin, found.keyLine.contentEnd - found.valueBegin)));
}

bool IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsValidSectionName(section) || !IsValidKeyName(key)) return false;
  const std::string written = WritableValue(value);
  const Lookup found = Find(bytes_, section, key);
  if (found.keyFound) {
    bytes_.replace(found.valueBegin, found.keyLine.contentEnd - found.valueBegin, written);
    return true;
  }
  const std::string eol(LineEndingOf(bytes_));
  std::string keyLine;
  keyLine.append(key).append("=").append(written).append(eol);
  if (found.sectionFound) {
    const std::size_t at = found.lastLine.end;
    // A CR alone right before the LF of an empty line would join them.
    if (eol == "\r" && at < bytes_.size() && bytes_[at] == '\n') keyLine.push_back('\n');
    bytes_.insert(at, BreakNeededAt(at, eol) + keyLine);
    return true;
  }
  bytes_.append(BreakNeededAt(bytes_.size(), eol));
  bytes_.append("[").append(section).append("]").append(eol).append(keyLine);
  return true;
}

}  // namespace skorvane

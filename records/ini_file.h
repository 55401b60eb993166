#pragma once
// The settings file as text: a small reader and writer of the usual
// "[section]" / "key=value" layout that works on the file's bytes in memory.
//
// The text is kept exactly as it was read; reading scans it line by line and
// an edit splices just the one value (or the one new line) into it, so every
// other byte -- other sections, other keys, comments, blank lines, the order of
// lines and each line's own ending, LF, CRLF or CR -- stays as it was. An
// unedited text serialises to the very bytes it was parsed from.
//
// How lines are read:
// - A line ends at LF, at CR LF, or at a CR alone (old Macintosh files).
// - A UTF-8 byte order mark at the very start of the text is kept but not
//   looked at, so "<BOM>[RECORDS]" is the RECORDS section.
// - Blanks (spaces and tabs) around section names, key names and values are
//   not part of them.
// - A line whose first non-blank byte is '[' and which holds a ']' is a
//   section line; its name is what lies between the '[' and the last ']'.
//   Whatever follows that ']' is ignored.
// - A line whose first non-blank byte is ';' or '#' is a comment.
// - Any other line holding an '=' is a key line, split at its first '=': the
//   key is before it, the value is everything after it (a value may hold '='
//   itself). A line with nothing but blanks before its '=' has no key and is
//   ignored, like lines without any '='.
// - Key lines before the first section line belong to no section and are
//   never found.
// - Section and key names are compared without regard to letter case (ASCII
//   letters; other bytes must match exactly).
// - Where a section appears more than once, only its first appearance counts:
//   it is the one read and the one written; later ones are left alone. The
//   same holds for a key repeated within that section.
// - Any byte is accepted, NUL included; the text is never rejected.
//
// How edits are written:
// - An existing key keeps its line: what stands before the value ("level3 = "
//   as it was typed) is kept and the value after it is replaced.
// - A missing key is added as "KEY=value" right after the last key line of its
//   section (or right after the section line when it has no key yet).
// - A missing section is added at the end of the text, followed by its key.
// - Added lines end like the first line of the text that has an ending (LF
//   when none has); a last line without an ending gets one when a line is put
//   after it. A last line ending in a CR alone gets the LF that makes it CR LF,
//   unless the text's lines end in CR alone. An added line never ends in a CR
//   alone right before an LF, which would join the two into one ending.
// - A line break inside a value would split the line, so CR and LF in a value
//   are written as spaces. Blanks at the start of a value are not written
//   (they would move where the value begins); every other byte is written as
//   given, blanks at its end too (a record whose name ends in a space is saved
//   with it), though reading leaves them out. Writing a value twice changes
//   nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skorvane {

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string bytes) : bytes_(std::move(bytes)) {}

  // The value of `key` in `section`, blanks around it removed; nothing when
  // the section or the key is missing. An empty value is an empty text.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Sets the value of `key` in `section`, creating what is missing. Refuses
  // (returns false, text unchanged) names that could not be read back as
  // written: an empty name, blanks around it, a line break, a key holding '='
  // or beginning with '[', ';' or '#', a section name holding ']'.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // The whole text as it would be saved.
  const std::string& Text() const { return bytes_; }

  static bool IsValidSectionName(std::string_view name);
  static bool IsValidKeyName(std::string_view name);

 private:
  std::string BreakNeededAt(std::size_t at, std::string_view eol) const;

  std::string bytes_;
};

}  // namespace skorvane

#pragma once
// Every text the program prints to a terminal (standard output or standard
// error) that comes from outside it -- a name or a time text from a replay, a
// word a file's reader quotes, a path, an environment variable, an argument --
// goes through Printable() at the point where it is printed, so that no file,
// name, path or environment can move the cursor, ring the bell, change the
// colours, set the window's title, reorder the line or start a line of its own
// (a name "\r\nPROVED: ..." cannot print a verdict). What is stored stays as it
// was; only what is shown is escaped.
//
// The text is read as UTF-8 and written out unchanged but for:
// - the C0 controls (U+0000 to U+001F, also tab, CR and LF), DEL, the C1
//   controls (U+0080 to U+009F, as their two UTF-8 bytes, which an 8-bit
//   terminal acts on byte by byte) and every byte that is no part of a
//   well-formed UTF-8 character (a stray continuation byte, a cut sequence, an
//   overlong form, a surrogate, beyond U+10FFFF): each such byte as \xNN, NN
//   two upper-case hex digits;
// - the characters that reorder a line or break it where a terminal or a log
//   viewer lays it out, though they show nothing themselves: the bidirectional
//   marks, embeddings, overrides and isolates (U+061C, U+200E, U+200F,
//   U+202A to U+202E, U+2066 to U+2069) and the line and paragraph separators
//   (U+2028, U+2029): each as \u{XXXX}, its code point in four upper-case hex
//   digits.
// A backslash itself is left as it is, so the escaping is idempotent: a text
// already escaped (a reader's error quoting a word, printed again) comes out
// the same, never escaped twice. A text holding "\x1B" as four characters is
// shown like one holding ESC; either way nothing reaches the terminal but
// printable characters.

#include <string>
#include <string_view>

namespace skorvane {

std::string Printable(std::string_view text);

}  // namespace skorvane

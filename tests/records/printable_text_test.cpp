// What a text from outside looks like on the terminal: every control
// character, every byte outside UTF-8 and every character that reorders or
// breaks a line is escaped; everything else is shown as it is.

#include "records/printable_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "records/safe_save.h"

namespace skorvane {
namespace {

std::string Hex(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

std::string Utf8(char32_t point) {
  std::string text;
  if (point < 0x80) {
    text += static_cast<char>(point);
  } else if (point < 0x800) {
    text += static_cast<char>(0xC0 | (point >> 6));
    text += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    text += static_cast<char>(0xE0 | (point >> 12));
    text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (point >> 18));
    text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (point & 0x3F));
  }
  return text;
}

struct Shown {
  std::string what, text, shown;
};

// Every control character, alone and between letters: C0 (tab, CR and LF
// among them), DEL and C1 as \xNN per byte; the bidirectional controls and
// the line separators as \u{XXXX}.
std::vector<Shown> ControlCharacters() {
  std::vector<Shown> table;
  for (unsigned byte = 0; byte < 0x20; ++byte)
    table.push_back({"C0 " + Hex(byte), std::string(1, static_cast<char>(byte)), Hex(byte)});
  table.push_back({"DEL", "\x7F", "\\x7F"});
  for (char32_t point = 0x80; point <= 0x9F; ++point)
    table.push_back({"C1 " + Hex(point), Utf8(point), "\\xC2" + Hex(point)});
  const char32_t reordering[] = {0x061C, 0x200E, 0x200F, 0x2028, 0x2029, 0x202A, 0x202B,
                                 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
  for (const char32_t point : reordering) {
    char escaped[16];
    std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(point));
    table.push_back({escaped, Utf8(point), escaped});
  }
  const std::size_t alone = table.size();
  for (std::size_t i = 0; i < alone; ++i) {
    const Shown row = table[i];
    table.push_back({row.what + " between letters", "a" + row.text + "b", "a" + row.shown + "b"});
  }
  return table;
}

TEST(PrintableText, EveryControlCharacterIsEscaped) {
  for (const Shown& row : ControlCharacters()) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Printable(row.text), row.shown);
  }
}

TEST(PrintableText, BytesOutsideUtf8AreEscapedOneByOneAndTheRestIsKept) {
  const Shown table[] = {
      {"a stray continuation byte", "a\x80z", "a\\x80z"},
      {"a lead byte never used", "\xFF\xFE\xF5\xC0\xC1", "\\xFF\\xFE\\xF5\\xC0\\xC1"},
      {"a sequence cut by the end", "ok\xE2\x80", "ok\\xE2\\x80"},
      {"a sequence cut by a letter", "\xE2\x80z", "\\xE2\\x80z"},
      {"ESC written overlong in two bytes", "\xC0\x9B", "\\xC0\\x9B"},
      {"ESC written overlong in three bytes", "\xE0\x80\x9B", "\\xE0\\x80\\x9B"},
      {"U+202E written overlong in four bytes", "\xF0\x82\x80\xAE", "\\xF0\\x82\\x80\\xAE"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      // A well-formed character after a bad byte is still shown as it is.
      {"a bad byte before a letter", "\xFF\xC3\xA9", "\\xFF\xC3\xA9"},
      {"letters, accents, scripts, emoji", "Mika \xC3\xA9\xE5\xB1\xB1 \xF0\x9F\x8F\x92",
       "Mika \xC3\xA9\xE5\xB1\xB1 \xF0\x9F\x8F\x92"},
      {"the neighbours of the escaped ones",
       Utf8(0xA0) + Utf8(0x061B) + Utf8(0x200D) + Utf8(0x2027) + Utf8(0x202F) + Utf8(0x2065) +
           Utf8(0x206A),
       Utf8(0xA0) + Utf8(0x061B) + Utf8(0x200D) + Utf8(0x2027) + Utf8(0x202F) + Utf8(0x2065) +
           Utf8(0x206A)},
      {"the last code point", Utf8(0x10FFFF), Utf8(0x10FFFF)},
      {"a backslash stays", "C:\\x1B", "C:\\x1B"},
      {"a forged verdict", "Mika\r\nPROVED: fake line", "Mika\\x0D\\x0APROVED: fake line"},
      {"a title and a colour", "\x1B]0;owned\x07\x1B[31m", "\\x1B]0;owned\\x07\\x1B[31m"},
      {"a NUL inside", std::string("a\0b", 3), "a\\x00b"},
  };
  for (const Shown& row : table) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Printable(row.text), row.shown);
  }
}

// Nothing a terminal acts on survives, whatever the bytes: the result is
// well-formed UTF-8 of printable characters, and escaping it again changes
// nothing (a reader's error, escaped where it is made, printed escaped).
TEST(PrintableText, AnyBytesComeOutPrintableAndEscapingTwiceChangesNothing) {
  std::mt19937 random(29);
  // Bytes biased toward the interesting ones: controls, lead and continuation bytes.
  const unsigned char alphabet[] = {0x00, 0x07, 0x0A, 0x0D, 0x1B, 0x20, 'a',  '\\', 0x7F,
                                    0x80, 0x85, 0x9B, 0xA0, 0xAE, 0xBF, 0xC0, 0xC2, 0xD8,
                                    0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int k = length(random); k > 0; --k) text += static_cast<char>(alphabet[pick(random)]);
    const std::string shown = Printable(text);
    ASSERT_EQ(Printable(shown), shown) << "escaped twice: " << shown;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto byte = static_cast<unsigned char>(shown[i]);
      ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << "a control byte in " << shown;
      // Every byte above ASCII is part of a character kept whole, so escaping
      // left it alone: never a C1 control nor a line-reordering one.
      if (byte == 0xC2) {
        ASSERT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0) << shown;
      }
    }
    for (const char32_t point : {0x061C, 0x200E, 0x200F, 0x2028, 0x2029, 0x202A, 0x202B, 0x202C,
                                 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069}) {
      ASSERT_EQ(shown.find(Utf8(point)), std::string::npos) << shown;
    }
  }
}

// The line of a save that failed names the file escaped: a folder's name
// cannot add a line or drive the terminal.
TEST(PrintableText, TheUnsavedLineShowsThePathEscaped) {
  ::testing::internal::CaptureStderr();
  ReportUnsaved("records", "/home/m\x1B[2J\r\nskorvane: records saved" + Utf8(0x202E),
                SaveResult::WriteFailed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "skorvane: records not saved in /home/m\\x1B[2J\\x0D\\x0Askorvane: records "
            "saved\\u{202E}: " +
                std::string(SaveResultText(SaveResult::WriteFailed)) + "\n");
}

}  // namespace
}  // namespace skorvane

/*
 * Checks how INI text is parsed and edited, with one table of lookups, one table of edits and two
 * single tests. A lookup row parses its text and asks for one key. An edit row makes one Set, then
 * compares the whole resulting text byte for byte and reads the key back through Get. The last two
 * tests cover text that is never edited and names that Set turns down, which must leave the text
 * as it was. Input lives in strings in memory, so the rows do not depend on each other or on their
 * order.
 */
#include "records/ini_file.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include <optional>
#include <ostream>
#include <string>

namespace skorvane {
namespace {

// `text` is a std::string, not a char pointer, so that a row can hold a NUL byte. `expected` keeps
// two outcomes apart: nullopt for a key that is not there, and an empty string for "K=" with
// nothing after it.
struct GetCase {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GetCase. Without it a failing row is listed as a dump of its bytes.
void PrintTo(const GetCase& c, std::ostream* os) { *os << CaseName(c.what); }

class IniGet : public ::testing::TestWithParam<GetCase> {};

TEST_P(IniGet, ReadsTheValueTheFileHolds) {
  const GetCase& c = GetParam();
  EXPECT_EQ(IniText(c.text).Get(c.section, c.key), c.expected) << c.what;
}

// The three bytes of the UTF-8 mark. They stand in a string of their own because inside a longer
// literal a hex digit right after \xBF would be read as part of that escape.
const std::string Bom = "\xEF\xBB\xBF";

// The NUL row passes length 10, 4 bytes for "[S]\n" and 6 for "K=a\0b\n"; without it the string
// would stop at the NUL. In "K=v\r\r\n" the first CR ends the key's line and the CRLF ends an
// empty one, so the value is "v" with no CR in it. A key that stands only in the second [S] is not
// found, as the lookup stays in the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniGet,
    ::testing::Values(
        GetCase{"plain", "[S]\nK=v\n", "S", "K", "v"},
        GetCase{"section and key names ignore case", "[rEcOrDs]\nlevel0=x\n", "RECORDS", "LEVEL0",
                "x"},
        GetCase{"blanks around names and value", "  [ S ]  \n \t K \t=  v w \t\n", "S", "K", "v w"},
        GetCase{"CRLF ending is not part of the value", "[S]\r\nK=v\r\n", "S", "K", "v"},
        GetCase{"last line without an ending", "[S]\nK=v", "S", "K", "v"},
        GetCase{"value holding '=' splits at the first", "[S]\nK=a=b=c\n", "S", "K", "a=b=c"},
        GetCase{"empty value", "[S]\nK=\n", "S", "K", ""},
        GetCase{"missing key", "[S]\nJ=v\n", "S", "K", std::nullopt},
        GetCase{"missing section", "[T]\nK=v\n", "S", "K", std::nullopt},
        GetCase{"key before any section", "K=v\n[S]\n", "S", "K", std::nullopt},
        GetCase{"key of another section", "[S]\n[T]\nK=v\n", "S", "K", std::nullopt},
        GetCase{"first of duplicate keys", "[S]\nK=1\nK=2\n", "S", "K", "1"},
        GetCase{"first of duplicate sections only", "[S]\nJ=1\n[T]\n[S]\nK=2\n", "S", "K",
                std::nullopt},
        GetCase{"first of duplicate sections", "[S]\nK=1\n[s]\nK=2\n", "S", "K", "1"},
        GetCase{"comments are not keys", "[S]\n;K=1\n#K=2\nK=3\n", "S", "K", "3"},
        GetCase{"lines without '=' are skipped", "[S]\njunk line\nK=v\n", "S", "K", "v"},
        GetCase{"line with no key before '='", "[S]\n =v\nK=w\n", "S", "K", "w"},
        GetCase{"text after the closing bracket", "[S] ; note\nK=v\n", "S", "K", "v"},
        GetCase{"bracket line without ']' is not a section", "[S\nK=v\n", "S", "K", std::nullopt},
        GetCase{"byte order mark before the first section", Bom + "[S]\nK=v\n", "S", "K", "v"},
        GetCase{"byte order mark before a first key line", Bom + "K=v\n", "S", "K", std::nullopt},
        GetCase{"NUL bytes are ordinary bytes", std::string("[S]\nK=a\0b\n", 10), "S", "K",
                std::string("a\0b", 3)},
        GetCase{"non-ASCII letters must match exactly", "[\xC3\xA9]\nK=v\n", "\xC3\x89", "K",
                std::nullopt},
        GetCase{"lone CR ends a line", "[S]\rK=v\n", "S", "K", "v"},
        GetCase{"CR-only file", "[T]\rK=t\r[S]\rJ=1\rK=v w\r", "S", "K", "v w"},
        GetCase{"CR then CRLF is two endings", "[S]\rK=v\r\r\n", "S", "K", "v"},
        GetCase{"CR ending the text is a line ending", "[S]\nK=v\r", "S", "K", "v"}),
    NameFromWhat<::testing::TestParamInfo<GetCase>>);

// `before` and `after` are whole texts, so a row also pins down the bytes the edit must not touch.
struct SetCase {
  const char* what;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << CaseName(c.what); }

class IniSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(IniSet, ChangesOnlyWhatItMust) {
  const SetCase& c = GetParam();
  IniText ini(c.before);
  // A refused Set would make the comparisons below meaningless, so the row stops here.
  ASSERT_TRUE(ini.Set(c.section, c.key, c.value)) << c.what;
  EXPECT_EQ(ini.Text(), c.after) << c.what;
  // Compares with a fresh parse of the expected text, not with c.value: Set drops leading blanks
  // and Get drops trailing ones, so " \t2 \t" is stored as "2 \t" and read as "2". It also shows
  // that the edited object still agrees with its own text.
  EXPECT_EQ(ini.Get(c.section, c.key), IniText(c.after).Get(c.section, c.key)) << c.what;
}

// A new key goes after the section's last key, so blank lines and comments before the next section
// stay below it. In the row with an empty LF line the new key would end in CR like the first line,
// but CR followed by that LF would read as one CRLF and swallow the empty line, so CRLF is
// written. The last row's length 14 is the 5 old bytes, the added line ending, "[S]\n" and
// "K=v\n".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSet,
    ::testing::Values(
        SetCase{"empty text gets section and key", "", "S", "K", "v", "[S]\nK=v\n"},
        SetCase{"replaces the value keeping the key as typed", "[s]\n  k = old \t\n", "S", "K",
                "new", "[s]\n  k = new\n"},
        SetCase{"keeps the CRLF of the edited line", "[S]\r\nK=1\r\nJ=2\n", "S", "K", "9",
                "[S]\r\nK=9\r\nJ=2\n"},
        SetCase{"new key after the section's last key", "[S]\nA=1\nB=2\n\n; next\n[T]\nC=3\n", "S",
                "K", "v", "[S]\nA=1\nB=2\nK=v\n\n; next\n[T]\nC=3\n"},
        SetCase{"new key right after a section without keys", "[S]\n\n[T]\n", "S", "K", "v",
                "[S]\nK=v\n\n[T]\n"},
        SetCase{"new key uses the file's CRLF", "[S]\r\nA=1\r\n", "S", "K", "v",
                "[S]\r\nA=1\r\nK=v\r\n"},
        SetCase{"new key after a last line without ending", "[S]\r\nA=1", "S", "K", "v",
                "[S]\r\nA=1\r\nK=v\r\n"},
        SetCase{"new key after a last line ending in CR", "[S]\nA=1\r", "S", "K", "v",
                "[S]\nA=1\r\nK=v\n"},
        SetCase{"CR-only file: edited line keeps its CR", "[S]\rK=1\rJ=2\r", "S", "K", "9",
                "[S]\rK=9\rJ=2\r"},
        SetCase{"CR-only file: new key ends in CR", "[S]\rA=1\r[T]\r", "S", "K", "v",
                "[S]\rA=1\rK=v\r[T]\r"},
        SetCase{"CR-only file: new section ends in CR", "[T]\rA=1", "S", "K", "v",
                "[T]\rA=1\r[S]\rK=v\r"},
        SetCase{"CR-only file: a new key before an empty LF line is not joined to it",
                "[S]\rA=1\n\n[T]\n", "S", "K", "v", "[S]\rA=1\nK=v\r\n\n[T]\n"},
        SetCase{"new section at the end", "; top\n[T]\nC=3\n", "S", "K", "v",
                "; top\n[T]\nC=3\n[S]\nK=v\n"},
        SetCase{"new section after a last line without ending", "[T]\nC=3", "S", "K", "v",
                "[T]\nC=3\n[S]\nK=v\n"},
        SetCase{"only the first duplicate key is written", "[S]\nK=1\nK=2\n", "S", "K", "9",
                "[S]\nK=9\nK=2\n"},
        SetCase{"only the first duplicate section is written", "[S]\nA=1\n[S]\nK=2\n", "S", "K",
                "9", "[S]\nA=1\nK=9\n[S]\nK=2\n"},
        SetCase{"blanks at a value's end are written, not those at its start", "[S]\nK = 1\n", "S",
                "K", " \t2 \t", "[S]\nK = 2 \t\n"},
        SetCase{"a value of blanks alone is empty", "[S]\nK=1\n", "S", "K", " \t ", "[S]\nK=\n"},
        SetCase{"value with '=' inside", "[S]\nK=a\n", "S", "K", "x=y", "[S]\nK=x=y\n"},
        SetCase{"line breaks in a value become spaces", "", "S", "K", "a\r\nb", "[S]\nK=a  b\n"},
        SetCase{"byte order mark kept", Bom + "[S]\nK=1\n", "S", "K", "2", Bom + "[S]\nK=2\n"},
        SetCase{"byte order mark alone", Bom, "S", "K", "v", Bom + "[S]\nK=v\n"},
        SetCase{"random bytes before are kept", std::string("\x01\xFF\0zz", 5), "S", "K", "v",
                std::string("\x01\xFF\0zz\n[S]\nK=v\n", 14)}),
    NameFromWhat<::testing::TestParamInfo<SetCase>>);

TEST(IniText, UneditedTextIsKeptByteForByte) {
  // Mixes CRLF and LF, blanks around '=', a junk line and a last line without an ending, so that
  // normalising any of them would show.
  const std::string text = Bom + "; c\r\n[A]\r\nx = 1 \r\n\r\nnonsense\n[B]\ty=2";
  EXPECT_EQ(IniText(text).Text(), text);
}

TEST(IniText, RefusesNamesThatCouldNotBeReadBack) {
  // Written out, each of these would read back as something else: "K=" gives the line "K==v",
  // which splits at the first '=' into key K and value "=v".
  for (const char* key : {"", " K", "K ", "K=", "[K]", ";K", "#K", "K\nL", "K\r"}) {
    IniText ini("[S]\n");
    EXPECT_FALSE(ini.Set("S", key, "v")) << '"' << key << '"';
    EXPECT_EQ(ini.Text(), "[S]\n");
  }
  for (const char* section : {"", " S", "S]", "S\n"}) {
    IniText ini;
    EXPECT_FALSE(ini.Set(section, "K", "v")) << '"' << section << '"';
    EXPECT_EQ(ini.Text(), "");
  }
}

}  // namespace
}  // namespace skorvane

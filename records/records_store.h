#pragma once
// The best winning result per opponent level: the record texts, the rule that
// decides whether a new win beats the stored one, and the records file
// SKORVANE.INI in the program's folder (section RECORDS, keys LEVEL0..LEVEL5).
//
// A record text reads, by character position: 1 goals for, 2 "-", 3 goals
// against, 4-5 two spaces, 6 minutes left, 7 ":", 8-9 seconds left, 10 a space
// and from 11 the player's name, e.g. "7-3  1:23 Mika". A level without a
// record holds "NO RECORD". Texts are UTF-8.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "records/file_access.h"
#include "records/ini_file.h"
#include "records/safe_save.h"
#include "sim/levels.h"

namespace skorvane {

inline constexpr std::string_view NoRecordText = "NO RECORD";
inline constexpr std::string_view RecordsFileName = "SKORVANE.INI";
inline constexpr std::string_view RecordsSection = "RECORDS";
// A loaded value keeps at most this many bytes (whole characters only).
inline constexpr std::size_t MaxRecordBytes = 49;
// A records file larger than this is not ours: it is not read, and a save
// leaves it alone rather than rewrite what it could not read.
inline constexpr std::size_t MaxRecordsFileBytes = std::size_t{4} * 1024 * 1024;

// The six record texts, indexed by level 0..5.
struct Records {
  std::array<std::string, LevelCount> level{std::string(NoRecordText), std::string(NoRecordText),
                                            std::string(NoRecordText), std::string(NoRecordText),
                                            std::string(NoRecordText), std::string(NoRecordText)};

  std::string& operator[](int n) { return level[static_cast<std::size_t>(n)]; }
  const std::string& operator[](int n) const { return level[static_cast<std::size_t>(n)]; }
  bool operator==(const Records&) const = default;
};

// "LEVEL" followed by the level's digit.
std::string RecordKey(int level);

// The full path of `name` in the program's folder: the folder as it is (spaces
// around it are part of its name), a "/" unless it already ends in one, then
// the name.
std::string AppFilePath(std::string_view programFolder, std::string_view name);

// The text with leading and trailing spaces (not other blanks) removed.
std::string_view TrimSpaces(std::string_view text);

// The numeric value of the longest leading part of `text` that reads as a
// decimal number: an optional sign, digits and one decimal point, with spaces
// skipped wherever they stand. 0 when the text does not begin with a number.
double RecordValue(std::string_view text);

// `count` characters of `text` from character position `first` (counted from
// 1); fewer, or none, past the end. Characters are UTF-8 sequences; a byte
// that is not part of a well-formed sequence counts as one character.
std::string_view RecordCharacters(std::string_view text, std::size_t first, std::size_t count);

// The longest start of `text` of at most `maxBytes` bytes that ends on a whole
// character, so that a multi-byte letter is never cut in two.
std::string_view CutToWholeCharacters(std::string_view text, std::size_t maxBytes);

// goalsFor "-" goalsAgainst, two spaces, the time text without surrounding
// spaces: FormatRecord(7, 3, " 1:23 ") gives "7-3  1:23".
std::string FormatRecord(int goalsFor, int goalsAgainst, std::string_view timeText);

// A new record named by the player, as the name entry's OK stores it: the
// record text without surrounding spaces, one space, the name as typed.
std::string NamedRecord(std::string_view record, std::string_view name);

// The two tests for "no record yet", each a rule of its own:
// - a win sets a record outright where the level's text begins with the two
//   letters "NO" (as "NO RECORD" does), whatever the comparison says;
bool WinSetsRecordOutright(std::string_view stored);
// - the comparison of a win with the stored record reads a text whose first
//   character is "N" as no record, all its fields 0.
bool ComparesAsNoRecord(std::string_view stored);

// Whether a win goalsFor-goalsAgainst with timeText ("m:ss") left beats the
// record of `level` (0..5): more goals for, then fewer against, then more time
// left; a tie keeps the stored record. A stored text that ComparesAsNoRecord
// counts as all fields 0. Only the fixed positions are read.
bool RecordIsBetter(const Records& records, int level, int goalsFor, int goalsAgainst,
                    std::string_view timeText);

// The records held by a settings text: each level's value, cut at a NUL byte,
// cut to whole characters within MaxRecordBytes and trimmed of blanks, an
// empty value as an empty text; "NO RECORD" where the section or key is
// missing.
Records RecordsFromIni(const IniText& ini);

// Writes all six records into the RECORDS section of `ini`.
void WriteRecords(const Records& records, IniText& ini);

// Reads SKORVANE.INI in `programFolder`. A missing, unreadable or oversized
// file gives "NO RECORD" at every level. Never fails.
Records LoadRecords(std::string_view programFolder, FileAccess& files);

// Whether a save makes the records' folder when it is missing.
enum class RecordsFolder { Existing, MadeOnFirstSave };

// Reads SKORVANE.INI in `folder` (as missing: empty), lets `edit` change its
// text and replaces the file with the result safely (see safe_save.h). A file
// that exists but cannot be read is left alone (OldFileUnreadable), as is one
// whose edit is refused (`edit` returns false: WriteFailed).
SaveResult EditRecordsFile(std::string_view folder, FileAccess& files,
                           const std::function<bool(IniText&)>& edit);

// Writes all six records into SKORVANE.INI in `programFolder`, creating the
// file, section or keys when missing and keeping everything else in the file
// as it was. The file is replaced safely (see safe_save.h): on any failure the
// old file is left whole and the result says which step failed; a file this
// user may not write is left alone, a linked file is written at the link's
// target. The game goes on whatever the result: a failed save changes
// nothing in memory, and the record book says it on standard error
// (ReportUnsaved), not to the player.
SaveResult SaveRecords(const Records& records, std::string_view programFolder, FileAccess& files);

}  // namespace skorvane

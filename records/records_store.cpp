#include "records/records_store.h"

#include <charconv>

#include "sim/numbers.h"

namespace skorvane {
namespace {

// The length of the UTF-8 character starting at `at`: the length of a
// well-formed sequence, or 1 for a byte that does not start one.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 1;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 1;
  }
  if (at + length > text.size()) return 1;
  if (byte(at + 1) < low || byte(at + 1) > high) return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 1;
  }
  return length;
}

// Minutes at one character position and seconds at the two after the colon,
// as seconds left, rounded to a whole number (halves to even).
double TimeLeft(std::string_view text, std::size_t minutesAt) {
  return RoundEven(RecordValue(RecordCharacters(text, minutesAt, 1)) * 60.0 +
                   RecordValue(RecordCharacters(text, minutesAt + 2, 2)));
}

// A record is one line of text. The value as the settings file holds it ends
// at a NUL byte (as a C string would); it keeps at most MaxRecordBytes bytes of
// whole characters; the blanks the cut exposes are removed -- tabs too, as the
// settings reader treats them like spaces, so that a loaded record saves and
// loads back unchanged. Whatever is left is the record, an empty text too: the
// default stands only for a key that is not there.
std::string LoadedValue(std::string_view raw) {
  const std::size_t end = raw.find('\0');
  if (end != std::string_view::npos) raw = raw.substr(0, end);
  std::string_view kept = CutToWholeCharacters(raw, MaxRecordBytes);
  while (!kept.empty() && (kept.front() == ' ' || kept.front() == '\t')) kept.remove_prefix(1);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) kept.remove_suffix(1);
  return std::string(kept);
}

}  // namespace

std::string RecordKey(int level) { return "LEVEL" + std::to_string(level); }

std::string AppFilePath(std::string_view programFolder, std::string_view name) {
  // The folder as it is: a folder name may begin or end in a space, and a
  // trimmed one would be another folder.
  std::string path(programFolder);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

std::string NamedRecord(std::string_view record, std::string_view name) {
  std::string named(TrimSpaces(record));
  named.push_back(' ');
  named.append(name);
  return named;
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

double RecordValue(std::string_view text) {
  // Gather the number without its spaces (and without a '+'), then convert it
  // independently of the locale.
  std::string number;
  bool seenSign = false;
  bool seenDigit = false;
  bool seenPoint = false;
  for (const char c : text) {
    if (c == ' ') continue;
    if ((c == '-' || c == '+') && !seenSign && !seenDigit && !seenPoint) {
      seenSign = true;
      if (c == '-') number.push_back('-');
    } else if (c >= '0' && c <= '9') {
      seenDigit = true;
      number.push_back(c);
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      number.push_back('.');
    } else {
      break;
    }
  }
  if (!seenDigit) return 0.0;
  if (number.back() == '.') number.pop_back();
  if (seenPoint && number.find('.') == (number[0] == '-' ? 1u : 0u)) {
    number.insert(number[0] == '-' ? 1 : 0, "0");
  }
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

std::string_view RecordCharacters(std::string_view text, std::size_t first, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t position = 1; position < first && at < text.size(); ++position) {
    at += CharacterLength(text, at);
  }
  std::size_t end = at;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
    end += CharacterLength(text, end);
  }
  return text.substr(at, end - at);
}

std::string_view CutToWholeCharacters(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + CharacterLength(text, end);
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string FormatRecord(int goalsFor, int goalsAgainst, std::string_view timeText) {
  std::string text = std::to_string(goalsFor);
  text.append("-").append(std::to_string(goalsAgainst)).append("  ");
  text.append(TrimSpaces(timeText));
  return text;
}

bool WinSetsRecordOutright(std::string_view stored) { return stored.starts_with("NO"); }

bool ComparesAsNoRecord(std::string_view stored) { return RecordCharacters(stored, 1, 1) == "N"; }

bool RecordIsBetter(const Records& records, int level, int goalsFor, int goalsAgainst,
                    std::string_view timeText) {
  const double newTime = TimeLeft(TrimSpaces(timeText), 1);
  const std::string& rec = records[level];
  double storedFor = 0.0;
  double storedAgainst = 0.0;
  double storedTime = 0.0;
  if (!ComparesAsNoRecord(rec)) {
    storedFor = RecordValue(RecordCharacters(rec, 1, 1));
    storedAgainst = RecordValue(RecordCharacters(rec, 3, 1));
    storedTime = TimeLeft(rec, 6);
  }
  if (goalsFor > storedFor) return true;
  if (goalsFor < storedFor) return false;
  if (goalsAgainst < storedAgainst) return true;
  if (goalsAgainst > storedAgainst) return false;
  return newTime > storedTime;
}

Records RecordsFromIni(const IniText& ini) {
  Records records;
  for (int n = 0; n < LevelCount; ++n) {
    const auto value = ini.Get(RecordsSection, RecordKey(n));
    records[n] = value ? LoadedValue(*value) : std::string(NoRecordText);
  }
  return records;
}

void WriteRecords(const Records& records, IniText& ini) {
  for (int n = 0; n < LevelCount; ++n) ini.Set(RecordsSection, RecordKey(n), records[n]);
}

Records LoadRecords(std::string_view programFolder, FileAccess& files) {
  std::string bytes;
  const ReadStatus status =
      files.ReadWhole(AppFilePath(programFolder, RecordsFileName), MaxRecordsFileBytes, bytes);
  if (status != ReadStatus::Read) return Records{};
  return RecordsFromIni(IniText(std::move(bytes)));
}

SaveResult EditRecordsFile(std::string_view folder, FileAccess& files,
                           const std::function<bool(IniText&)>& edit) {
  const std::string path = AppFilePath(folder, RecordsFileName);
  std::string bytes;
  const ReadStatus status = files.ReadWhole(path, MaxRecordsFileBytes, bytes);
  if (status != ReadStatus::Read && status != ReadStatus::Missing) {
    // Rewriting a file we could not read would lose whatever else it holds.
    return SaveResult::OldFileUnreadable;
  }
  IniText ini(std::move(bytes));
  if (!edit(ini)) return SaveResult::WriteFailed;
  return ReplaceFileSafely(files, path, ini.Text());
}

SaveResult SaveRecords(const Records& records, std::string_view programFolder, FileAccess& files) {
  return EditRecordsFile(programFolder, files, [&records](IniText& ini) {
    WriteRecords(records, ini);
    return true;
  });
}

}  // namespace skorvane

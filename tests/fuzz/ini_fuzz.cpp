// Fuzzing the settings-file reader and writer and the records read from it.
// Any bytes are a settings text; the first byte also picks one edit. Checks:
// - an unedited text serialises to the bytes it was parsed from;
// - after an edit the edited key reads back what was written, and every other
//   key of a small grid of names reads as before; the edit adds at most three
//   lines; doing it again changes nothing;
// - the records read from the text are whole, trimmed texts of at most 49
//   bytes (an empty value reads as an empty text), and writing them back and
//   reading again gives the same records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "records/ini_file.h"
#include "records/records_store.h"

namespace {

using skorvane::IniText;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

constexpr const char* Sections[] = {"RECORDS", "S", "s", "T", "A b"};
constexpr const char* Keys[] = {"LEVEL0", "level1", "LEVEL5", "K", "k", "x y"};

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string ExpectedReadBack(std::string_view value) {
  std::string v(value);
  for (char& c : v) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const std::size_t first = v.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = v.find_last_not_of(" \t");
  return v.substr(first, last - first + 1);
}

// Line endings: LF, CR LF and a CR alone each count once.
std::size_t CountLines(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    n += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  }
  return n;
}

void CheckRecords(const skorvane::Records& records) {
  for (const std::string& text : records.level) {
    Check(text.size() <= skorvane::MaxRecordBytes, "record longer than 49 bytes");
    Check(skorvane::CutToWholeCharacters(text, skorvane::MaxRecordBytes) == text,
          "record ends in a broken character");
    Check(text.empty() || (text.front() != ' ' && text.back() != ' '), "record not trimmed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  IniText ini(input);
  Check(ini.Text() == input, "unedited text changed");

  std::optional<std::string> before[std::size(Sections)][std::size(Keys)];
  for (std::size_t s = 0; s < std::size(Sections); ++s) {
    for (std::size_t k = 0; k < std::size(Keys); ++k) before[s][k] = ini.Get(Sections[s], Keys[k]);
  }

  // One edit, picked by the first byte, with a value taken from the input.
  const unsigned pick = size > 0 ? data[0] : 0;
  const std::size_t es = pick % std::size(Sections);
  const std::size_t ek = (pick / std::size(Sections)) % std::size(Keys);
  const std::string value = input.substr(size / 2, 80);
  Check(ini.Set(Sections[es], Keys[ek], value), "valid names refused");
  Check(ini.Get(Sections[es], Keys[ek]) == ExpectedReadBack(value), "edited key reads wrong");
  for (std::size_t s = 0; s < std::size(Sections); ++s) {
    for (std::size_t k = 0; k < std::size(Keys); ++k) {
      if (SameAscii(Sections[s], Sections[es]) && SameAscii(Keys[k], Keys[ek])) continue;
      Check(ini.Get(Sections[s], Keys[k]) == before[s][k], "another key changed");
    }
  }
  const std::size_t lines = CountLines(ini.Text());
  Check(lines >= CountLines(input) && lines <= CountLines(input) + 3, "edit added too many lines");
  const std::string once = ini.Text();
  Check(ini.Set(Sections[es], Keys[ek], value) && ini.Text() == once, "edit not idempotent");

  // The records store over the same bytes.
  const skorvane::Records records = skorvane::RecordsFromIni(IniText(input));
  CheckRecords(records);
  IniText rewritten(input);
  skorvane::WriteRecords(records, rewritten);
  Check(skorvane::RecordsFromIni(rewritten) == records, "records do not round-trip");
  const std::string written = rewritten.Text();
  skorvane::WriteRecords(records, rewritten);
  Check(rewritten.Text() == written, "writing records twice changed the text");

  for (int level = 0; level < skorvane::LevelCount; ++level) {
    (void)skorvane::RecordIsBetter(records, level, 7, static_cast<int>(pick % 7), value);
  }
  (void)skorvane::RecordValue(input);
  return 0;
}

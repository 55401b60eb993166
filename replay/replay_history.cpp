/*
 * Keeps the history as plain files whose names are the index: parsing each name in the folder
 * gives the entries and their order, with no catalogue to keep in step. Names feeds both List and
 * Trim, which then read each file's head and compare it byte for byte with the heads of the level
 * records, to tell which entries a record still needs. Nothing is cached, so each call goes back
 * to the folder. No entry is written here; NewName only hands out a name.
 */
#include "replay/replay_history.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include "records/printable_text.h"
#include "records/records_store.h"
#include "replay/replay_text.h"
#include "sim/levels.h"

namespace skorvane::replay {

namespace {

constexpr std::string_view Suffix = ".replay";

// The digits of `text` as a number, or -1 when it holds anything else.
long long DigitsOf(std::string_view text) {
  // Nine digits at most, so the value also fits an int or a uint32 when callers narrow it. Empty
  // text, signs and spaces all give -1.
  if (text.empty() || text.size() > 9) return -1;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

int DaysIn(int year, int month) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must already be 1 to 12, as it indexes the table. February has 29 days in 2000 but
  // 28 in 1900.
  return month == 2 && leap ? 29 : Days[month - 1];
}

// "M:SS" as seconds.
std::optional<int> SecondsOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  // Three characters from the colon on means exactly two digits of seconds: "3:05" passes and
  // gives 185, "3:5" does not.
  if (colon == std::string_view::npos || text.size() - colon != 3) return std::nullopt;
  const long long minutes = DigitsOf(text.substr(0, colon));
  const long long seconds = DigitsOf(text.substr(colon + 1));
  if (minutes < 0 || minutes > 999 || seconds < 0 || seconds > 59) return std::nullopt;
  return static_cast<int>(minutes * 60 + seconds);
}

// Newest first: the later date, then the larger number.
bool Newer(const HistoryNameParts& a, const HistoryNameParts& b) {
  // Stamps compare field by field from year down to second. Numbers compare as numbers, so 10 is
  // newer than 9, which sorting the names as text would get wrong.
  if (a.when != b.when) return a.when > b.when;
  return a.number > b.number;
}

}  // namespace

HistoryStamp HistoryStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return {};
  // tm counts years from 1900 and months from 0. The year is held to four digits because
  // ParseHistoryName reads its fields at fixed columns.
  return HistoryStamp{.year = std::clamp(local.tm_year + 1900, 1000, 9999),
                      .month = local.tm_mon + 1,
                      .day = local.tm_mday,
                      .hour = local.tm_hour,
                      .minute = local.tm_min,
                      .second = local.tm_sec};
}

std::string HistoryName(const HistoryStamp& when, std::uint32_t number) {
  char text[64];
  // A stamp within its ranges takes at most 33 characters with the largest number, well inside the
  // buffer.
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%u.replay", when.year, when.month,
                when.day, when.hour, when.minute, when.second, number);
  return text;
}

std::optional<HistoryNameParts> ParseHistoryName(std::string_view name) {
  // YYYYMMDD-HHMMSS-N.replay
  if (!name.ends_with(Suffix)) return std::nullopt;
  name.remove_suffix(Suffix.size());
  // Eight digits, a dash, six digits, a dash and at least one digit make 17, so the fixed
  // positions below exist.
  if (name.size() < 17 || name[8] != '-' || name[15] != '-') return std::nullopt;
  const long long date = DigitsOf(name.substr(0, 8));
  const long long time = name.substr(9, 6).size() == 6 ? DigitsOf(name.substr(9, 6)) : -1;
  const std::string_view numberText = name.substr(16);
  const long long number = DigitsOf(numberText);
  // A leading zero is refused so that an entry has one spelling only: "-01" would otherwise be a
  // second name for number 1.
  if (date < 0 || time < 0 || number < 1 || numberText[0] == '0') return std::nullopt;
  HistoryNameParts parts;
  HistoryStamp& w = parts.when;
  // Decimal places split the fields: 20240315 gives 2024, then 3, then 15.
  w.year = static_cast<int>(date / 10000);
  w.month = static_cast<int>(date / 100 % 100);
  w.day = static_cast<int>(date % 100);
  w.hour = static_cast<int>(time / 10000);
  w.minute = static_cast<int>(time / 100 % 100);
  w.second = static_cast<int>(time % 100);
  // The month is tested before DaysIn uses it as an index; keep that order.
  if (w.year < 1000 || w.month < 1 || w.month > 12 || w.day < 1 ||
      w.day > DaysIn(w.year, w.month) || w.hour > 23 || w.minute > 59 || w.second > 60) {
    return std::nullopt;
  }
  parts.number = static_cast<std::uint32_t>(number);
  return parts;
}

std::optional<int> ClockSeconds(const HistoryEntry& entry) {
  const std::optional<int> start = SecondsOf(entry.startTimeLeft);
  const std::optional<int> end = SecondsOf(entry.claim.timeLeft);
  // An end later than the start gives none, so the result is never negative. From "3:00" to "0:42"
  // is 138 seconds.
  if (!start || !end || *end > *start) return std::nullopt;
  return *start - *end;
}

std::optional<std::size_t> HistoryKeepFromSetting(std::string_view text) {
  const long long value = DigitsOf(text);
  // A number over the limit is refused here, where SetKeep would lower it to the limit.
  if (value < 0 || value > static_cast<long long>(MostHistoryKeep)) return std::nullopt;
  return static_cast<std::size_t>(value);
}

ReplayHistory::ReplayHistory(std::string folder, FileAccess& files)
    : folder_(std::move(folder)), files_(files) {}

std::string ReplayHistory::PathOf(std::string_view name) const {
  return folder_.empty() ? std::string() : AppFilePath(folder_, name);
}

std::string ReplayHistory::NewName(const HistoryStamp& when) {
  std::uint32_t number = 1;
  for (const std::string& name : files_.FileNames(folder_)) {
    const std::optional<HistoryNameParts> parts = ParseHistoryName(name);
    // One past the highest number of that second, not the first gap: with 1 and 3 present the new
    // entry is 4, so it sorts as the newest.
    if (parts && parts->when == when) number = std::max(number, parts->number + 1);
  }
  return HistoryName(when, number);
}

std::vector<std::string> ReplayHistory::Names() {
  std::vector<std::pair<HistoryNameParts, std::string>> found;
  if (folder_.empty()) return {};
  for (std::string& name : files_.FileNames(folder_)) {
    if (const std::optional<HistoryNameParts> parts = ParseHistoryName(name))
      found.emplace_back(*parts, std::move(name));
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return Newer(a.first, b.first); });
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& [parts, name] : found) names.push_back(std::move(name));
  return names;
}

namespace {

// The lines before the events of the file at `path`, from its first bytes:
// the header read, and in `head` the bytes through its events line.
HeaderResult ReadHead(FileAccess& files, const std::string& path, std::string& head) {
  HeaderResult read;
  std::size_t limit = HistoryHeadBytes;
  while (true) {
    switch (files.ReadStart(path, limit, head)) {
      case ReadStatus::Read:
        break;
      case ReadStatus::Missing:
        read.error = "it is gone";
        return read;
      case ReadStatus::TooLarge:
      case ReadStatus::Failed: {
        const std::string why = files.WhyUnreadable(path);
        read.error = "it cannot be read" + (why.empty() ? std::string() : ": " + Printable(why));
        return read;
      }
    }
    read = ReadReplayHeader(head);
    // A header longer than the bytes read is read again from more of them.
    if (read.ok || head.size() < limit || limit >= LongestHistoryHeader) break;
    limit = LongestHistoryHeader;
  }
  // Cut at the end of the header, so that two heads compare equal whatever part of the events was
  // read with them.
  if (read.ok) head.resize(read.headerBytes);
  return read;
}

}  // namespace

std::vector<std::string> ReplayHistory::RecordHeaders() {
  std::vector<std::string> headers;
  for (int level = 0; level < LevelCount; ++level) {
    std::string head;
    const std::string path = PathOf("level" + std::to_string(level) + ".replay");
    // A level whose replay is missing or unreadable adds nothing, so it protects no entry.
    if (ReadHead(files_, path, head).ok) headers.push_back(std::move(head));
  }
  return headers;
}

HistoryEntry ReplayHistory::Read(const std::string& name, const HistoryNameParts& parts,
                                 const std::vector<std::string>& records) {
  HistoryEntry entry;
  entry.name = name;
  entry.path = PathOf(name);
  entry.when = parts.when;
  entry.number = parts.number;
  std::string head;
  const HeaderResult read = ReadHead(files_, entry.path, head);
  if (!read.ok) {
    // An unreadable entry leaves with standingRecord still false, so callers that must spare it
    // have to test `readable` as well.
    entry.error = read.error.empty() ? std::string("it cannot be read") : Printable(read.error);
    return entry;
  }
  entry.readable = true;
  entry.level = read.replay.start.match.Level;
  entry.network = read.replay.network;
  entry.claim = read.replay.claim;
  entry.startTimeLeft = read.replay.start.timeLeft;
  entry.events = read.eventCount;
  // A record's replay is the very match: its lines before the events, the
  // start state, the random generator's place, the outcome and the record
  // text set, are the same.
  entry.standingRecord = read.replay.claim.record.has_value() &&
                         std::find(records.begin(), records.end(), head) != records.end();
  return entry;
}

std::vector<HistoryEntry> ReplayHistory::List() {
  std::vector<HistoryEntry> entries;
  const std::vector<std::string> names = Names();
  if (names.empty()) return entries;
  // Read once for the whole list rather than once for each entry.
  const std::vector<std::string> records = RecordHeaders();
  entries.reserve(names.size());
  for (const std::string& name : names) {
    // Names returns only names that parsed, so the result can be dereferenced unchecked; Trim
    // relies on this too.
    entries.push_back(Read(name, *ParseHistoryName(name), records));
  }
  return entries;
}

std::vector<std::string> ReplayHistory::Trim() {
  std::vector<std::string> removed;
  if (folder_.empty() || !files_.MaySave()) return removed;
  const std::vector<std::string> names = Names();
  // Spares reading any file when even the full count is within the limit.
  if (names.size() <= keep_) return removed;
  const std::vector<std::string> records = RecordHeaders();
  std::size_t kept = 0;
  for (const std::string& name : names) {
    const HistoryEntry entry = Read(name, *ParseHistoryName(name), records);
    // Skipped entries take no place in the count. Keeping 2 of A to E, newest first, with B a
    // record's: A and C stay, D and E go.
    if (!entry.readable || entry.standingRecord) continue;
    if (kept < keep_) {
      ++kept;
      continue;
    }
    files_.Remove(entry.path);
    removed.push_back(name);
  }
  return removed;
}

std::string ReplayHistory::Remove(const std::string& name) {
  const std::optional<HistoryNameParts> parts = ParseHistoryName(name);
  // Checked before any file is read, so last.replay or a level's own file cannot be removed
  // through here.
  if (folder_.empty() || !parts || name.find('/') != std::string::npos)
    return "it is no match of the history";
  const HistoryEntry entry = Read(name, *parts, RecordHeaders());
  // An unreadable entry passes this test, so it can be removed by name although Trim leaves it.
  if (entry.standingRecord) return "it is the replay of a record";
  if (!files_.MaySave()) return "the game keeps no files now";
  files_.Remove(entry.path);
  return {};
}

void ReplayHistory::Tidy() {
  if (folder_.empty()) return;
  for (const std::string& name : files_.FileNames(folder_)) {
    const std::size_t mark = name.find(TempMark);
    if (mark == std::string::npos) continue;
    // What stands before the mark is the file the save was for. Only entries' leftovers are
    // cleared; those of other files, such as last.replay, stay.
    const std::string target = name.substr(0, mark);
    if (ParseHistoryName(target)) files_.RemoveStrayTemps(PathOf(target));
  }
}

}  // namespace skorvane::replay

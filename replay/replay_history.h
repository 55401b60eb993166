#pragma once
// The match history: every finished match kept under its own name in the
// replays folder, "YYYYMMDD-HHMMSS-N.replay" (the local time it was kept and
// a number, 1 up, that tells apart the matches kept within one second), the
// newest `Keep()` of them (50 unless the settings say otherwise).
//
// What a list shows of a match -- its date, level or the two players, how it
// ended, the score and how long the clock ran -- is read from the file's name
// and the lines before its events, never from the events: a list of fifty
// reads a few kilobytes of each. The replay file itself is the same as the
// last match's, byte for byte, so a match between two players is the same on
// both machines; only the name, which this machine gives, holds the date.
//
// A match that set a record still standing (the level's "level<N>.replay" is
// the same match) is the record's: the limit never removes it, nor does
// Remove. A file that cannot be read as a replay is listed as unreadable and
// the limit leaves it alone: it may be a record's, or be mended.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/file_access.h"
#include "replay/replay.h"

namespace skorvane::replay {

inline constexpr std::size_t DefaultHistoryKeep = 50;
inline constexpr std::size_t MostHistoryKeep = 10000;
// A header is read from this much of the file first, and from up to
// LongestHistoryHeader when it goes on past it.
inline constexpr std::size_t HistoryHeadBytes = std::size_t{8} * 1024;
inline constexpr std::size_t LongestHistoryHeader = std::size_t{256} * 1024;

// A local date and time, to the second.
struct HistoryStamp {
  int year = 2000;  // 1000..9999
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..60 (a leap second)
  bool operator==(const HistoryStamp&) const = default;
  auto operator<=>(const HistoryStamp&) const = default;
};

// The local time now.
HistoryStamp HistoryStampNow();

// "YYYYMMDD-HHMMSS-N.replay".
std::string HistoryName(const HistoryStamp& when, std::uint32_t number);
// Reads a history entry's name back; none for any other name (last.replay,
// a record's, a temporary file, a name with a number out of range).
struct HistoryNameParts {
  HistoryStamp when;
  std::uint32_t number = 0;
};
std::optional<HistoryNameParts> ParseHistoryName(std::string_view name);

// What one entry of the history says of its match.
struct HistoryEntry {
  std::string name;  // in the replays folder
  std::string path;
  HistoryStamp when;
  std::uint32_t number = 0;
  bool readable = false;
  std::string error;  // why it cannot be read as a replay (printable); empty when readable
  // From the lines before the events, when readable.
  int level = 0;
  std::optional<NetworkMatch> network;
  Outcome claim;
  std::string startTimeLeft;
  std::size_t events = 0;
  // The replay of a record still standing: never removed by the limit nor by Remove.
  bool standingRecord = false;
};

// The seconds the clock ran in the match: its time left at the start less at
// the end; none when either is not a time "M:SS".
std::optional<int> ClockSeconds(const HistoryEntry& entry);

class ReplayHistory {
 public:
  // `folder` is the replays folder; empty keeps nothing. `recordPath` names
  // the replay of a level's record.
  ReplayHistory(std::string folder, FileAccess& files);

  // How many matches the history keeps beside the records' (0: none).
  void SetKeep(std::size_t keep) { keep_ = keep < MostHistoryKeep ? keep : MostHistoryKeep; }
  std::size_t Keep() const { return keep_; }

  // The name of a new entry kept at `when`: the first number not yet taken
  // at that second.
  std::string NewName(const HistoryStamp& when);
  // The names of the entries, newest first (by the date in the name, then the
  // number), without reading them.
  std::vector<std::string> Names();
  // Every entry, newest first, each read from its first bytes only.
  std::vector<HistoryEntry> List();
  // Removes the oldest entries beyond Keep(), never a record's nor one that
  // cannot be read; gives the names removed.
  std::vector<std::string> Trim();
  // Removes the entry named `name`; refused with why for one that is no
  // entry of the history or is a standing record's. Empty when removed.
  std::string Remove(const std::string& name);
  // Removes the temporary files that saves of the entries cut short by a
  // crash left behind.
  void Tidy();

  std::string Folder() const { return folder_; }
  std::string PathOf(std::string_view name) const;

 private:
  // The first bytes of each standing record's replay through its events line.
  std::vector<std::string> RecordHeaders();
  HistoryEntry Read(const std::string& name, const HistoryNameParts& parts,
                    const std::vector<std::string>& records);

  std::string folder_;
  FileAccess& files_;
  std::size_t keep_ = DefaultHistoryKeep;
};

// The number a settings text gives for how many matches the history keeps:
// 0 to MostHistoryKeep, decimal digits only; none for any other text.
std::optional<std::size_t> HistoryKeepFromSetting(std::string_view text);

}  // namespace skorvane::replay

#pragma once
// Plays a recorded match back through the real rules: a game of its own is
// put in the state the match began from, and the recorded calls reach its
// match in their order. A box or window the match opens stays open while the
// calls recorded inside it are played, and closes at its recorded answer.
// The records are a copy in memory, never the records file.
//
// Headless, the calls follow one another as fast as they go; a view paces
// them at their recorded times, shows the boxes and may stop the playback.
// Every call is checked against what the rules could have received then (a
// timer call only while that timer is on and its handler is not running, and
// at a time the game's timers can give (timeline_check.h), an answer only to
// an open box, nothing after the match has ended): a file that
// does not fit the rules is broken, not played on. Whatever else reached the
// rules in the recorded match reaches them again, inside a box or not.
//
// A match between two players plays with the rules in their two-player mode,
// its timeline held to the virtual schedule exactly (timeline_check.h). Its
// recording may end with a box open (a player left, or the link ended it,
// while it stood): the match stands as the box holds it, and unless the rules
// told an end before the box (a win, a defeat, the time up) it came to Left.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "match/headless/headless_ports.h"
#include "match/label.h"
#include "replay/replay.h"
#include "replay/state_hash.h"
#include "replay/timeline_check.h"
#include "sim/tick_hooks.h"

namespace skorvane::replay {

// The boxes and windows a recorded match opens, as the view shows them.
enum class RecordedWindow : std::uint8_t { NameEntry, Records, About };

class PlaybackView {
 public:
  virtual ~PlaybackView() = default;
  // Returns when the playback reaches `ms` of the match; false to stop it.
  virtual bool WaitUntil(std::int64_t ms) = 0;
  virtual void BoxShown(std::string_view /*text*/) {}
  // `records` are the six texts the window would list.
  virtual void WindowShown(RecordedWindow /*window*/, const Records& /*records*/) {}
  // The innermost box or window closes; `name` is what the name entry's OK
  // took.
  virtual void Closed(std::optional<std::string_view> /*name*/) {}
};

// Labels that show nothing, for playing headless: the headless kit's.
using QuietLabels = headless::HeadlessLabels;

struct PlaybackOutside {
  MatchLabels labels;
  RinkDrawing& drawing;
  SoundCues& sounds;
  PlaybackView* view = nullptr;   // none: headless, unpaced
  TickHashLog* hashes = nullptr;  // a digest after every tick
  // Called once the match stands where the recording began, before the first
  // call: a view draws the rink there.
  void (*ready)(void* context, const RinkModel& model) = nullptr;
  void* readyContext = nullptr;
};

struct PlaybackResult {
  enum class Status : std::uint8_t {
    Played,   // every call was played
    Stopped,  // the view stopped it
    Broken,   // a call did not fit the rules; `problem` says which
  };
  Status status = Status::Played;
  std::string problem;
  Outcome outcome;  // what the match came to as played
  std::int64_t ticks = 0;
};

// The deepest the game's boxes and windows stand over one another: a window
// opened from the menu (the records, About, the level change's question), a
// goal's box over it from the simulation's handler, and the time up's box from
// the clock's handler over that (a countdown run out inside the goal's box
// serves and starts the clock). A recording that opens one more is refused
// before it opens, so playback never nests deeper than the game.
inline constexpr int MaxOpenWindows = 3;

// The most calls that reach the rules within one millisecond of a recording
// (see TimelineCheck).
inline constexpr std::size_t MaxCallsPerMillisecond = TimelineCheck::MostCallsPerMs;

PlaybackResult PlayBack(const Replay& replay, PlaybackOutside outside);

// Plays `replay` with nothing drawn, sounded or shown, as fast as it goes: a
// replay is checked in full before any window shows it.
PlaybackResult PlayHeadless(const Replay& replay, TickHashLog* hashes = nullptr);

// The line of the file that holds event `index` (from 0).
std::size_t EventLine(const Replay& replay, std::size_t index);

}  // namespace skorvane::replay

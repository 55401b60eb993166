#pragma once
// Everything that reaches the match from outside, as one typed value: the
// three timers' calls, the pointer and its buttons, the window's commands and
// keys, and the closing of a box or window the match opened. The game's
// shell, the recorder, the replay's playback, the traces, the scripted player
// and the benchmarks all build these and hand them to
// MatchController::Apply, the rules' one entry.
//
// A box answered and a name typed are part of the same type, though the rules
// never take them as calls of their own: the match opens a box through its
// port (MessageBoxes::Show, Shell::OpenNameEntry) and goes on when the port
// returns, so their answer is that return. They are inputs here because a
// recording holds them among the calls, in order, and its playback closes
// the open box or window when it reaches them; Apply takes them as nothing.
//
// A new input is one more alternative here, its handler in the match
// controller and its word and fields in the replay's table (replay_text.cpp).

#include <string>
#include <variant>

#include "match/player_input.h"
#include "sim/rink_model.h"

namespace skorvane {

struct SimulationTick {};  // the simulation timer's call, every 25 ms
struct CountdownTick {};   // the countdown timer's call, every second
struct ClockTick {};       // the match clock's call, every second
// PointerMove (match/player_input.h): the pointer moved over a surface.
struct ButtonPress {  // a mouse button went down over a surface
  Surface over = Surface::VisibleRink;
  Button button = Button::Left;
};
struct StartCommand {};  // Game -> Start, F2
struct LevelCommand {    // the Level menu's item; one outside 0..5 does nothing
  int level = 0;
};
struct RecordsCommand {};  // Game -> Records
struct HelpCommand {};     // Help -> Open help, F1
struct AboutCommand {};    // Help -> About
struct TimeLeftClick {};   // a click on the time left
struct PauseKey {};        // P or Pause: pauses a match in play, resumes a paused one
struct PauseRequest {};    // Esc, or the player leaving for another program
struct BoxAnswered {};     // the innermost box or window was closed with OK
struct NameTyped {         // the name entry's OK, with the name as typed
  std::string name;
};
// In a match between two players, the friend's pointer moved over a surface
// of the friend's window, in that window's pixels (match/friend_input.h).
// Outside such a match it does nothing.
struct FriendPointerMove {
  PointerMove move;
};

using MatchInput =
    std::variant<SimulationTick, CountdownTick, ClockTick, PointerMove, ButtonPress, StartCommand,
                 LevelCommand, RecordsCommand, HelpCommand, AboutCommand, TimeLeftClick, PauseKey,
                 PauseRequest, BoxAnswered, NameTyped, FriendPointerMove>;

// Whether `input` closes a box or window rather than calling the rules.
inline bool ClosesABox(const MatchInput& input) {
  return std::holds_alternative<BoxAnswered>(input) || std::holds_alternative<NameTyped>(input);
}

}  // namespace skorvane

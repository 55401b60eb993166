#pragma once
// The words of a match between two players as one of them reads them. The
// rules tell a network match in the host's terms (a goal "for the player" is
// the host's, "You defeated Level 0!" is the host's win, Time Up's score is
// the host's first); each window says it from its own player's side, naming
// the friend: "You scored." or "Kenji scored.", "You win!" or "Kenji wins.",
// Time Up with the player's own goals first.

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/net_session.h"

namespace skorvane::ui {

// The two players of a match and which of them this window's player is.
struct MatchPlayers {
  bool guest = false;  // this window's player is the guest (mallet 1)
  QString hostName;
  QString guestName;

  const QString& FriendName() const { return guest ? hostName : guestName; }
  // Whether `side` is this window's own player.
  bool Own(net::Side side) const { return (side == net::Side::Guest) == guest; }
};

// The box the rules open, `text` as they send it, in this player's words.
// Texts that are not a goal, a result or Time Up are shown as MessageText
// shows them.
QString TextFromSide(std::string_view text, const MatchPlayers& players);

// The pause notice: who paused (none known: the plain notice).
QString PausedBy(std::optional<net::Side> by, const MatchPlayers& players);

// Over the rink while the friend is waited for: after this player closed a
// box the friend has not, or while the friend is not heard from.
QString WaitingFor(const QString& name);

// Asked before this player ends the match (Start, or closing the game).
QString EndMatchQuestion(const QString& name);

// What the window says when the match ended without its result (the friend
// left, went silent, or the two games went apart); empty for an end the
// player saw already (the result box, or leaving).
QString EndMessage(net::SessionEnd end, const QString& friendName, std::int64_t desyncTick);

}  // namespace skorvane::ui

/*
 * Plays the real rules' own opening once, on a throwaway headless game seeded with
 * NetworkRandomSeed, and copies out what they left, so the start follows the rules whenever they
 * change.
 */
#include "replay/network_start.h"

#include <utility>

#include "match/game.h"
#include "match/headless/headless_kit.h"
#include "replay/memory_record_book.h"
#include "sim/clock_random.h"

namespace skorvane::replay {

StartState NetworkStart() {
  headless::HeadlessKit kit;
  ClockRandom random(NetworkRandomSeed);
  MemoryRecordBook book{Records{}};
  Game game(kit.Ports({.random = random, .records = book}));
  game.Match().BeginTwoPlayer();
  // The generator's place is written as nothing drawn, which holds only while BeginTwoPlayer takes
  // no number from `random`.
  return StartState{.model = game.Model(),
                    .intent = game.Intent(),
                    .match = game.Match().State(),
                    .timeLeft = game.Match().TimeLeftText(),
                    .records = Records{},
                    .random = {.seed = NetworkRandomSeed, .drawn = 0}};
}

Replay NetworkReplay(NetworkMatch players) {
  Replay replay;
  replay.version = FormatVersion;
  replay.start = NetworkStart();
  replay.network = std::move(players);
  return replay;
}

}  // namespace skorvane::replay

#include "tests/support/two_player_rig.h"

#include <bit>

#include "replay/state_hash.h"

namespace skorvane::testing {

namespace {

// -30..29 px, a triangle's rise, so that a chaser does not stand still.
float Sway(std::int64_t step, int phase) {
  return static_cast<float>(((step * 3 + phase) % 60) - 30);
}

}  // namespace

TwoPlayerRig::TwoPlayerRig()
    : game(kit.Ports({.random = random, .records = records, .watcher = this})),
      match(game.Match()) {
  kit.simulationTimer.SetHandler([this] { match.Apply(SimulationTick{}); });
  kit.countdownTimer.SetHandler([this] { match.Apply(CountdownTick{}); });
  kit.clockTimer.SetHandler([this] { match.Apply(ClockTick{}); });
  match.SetUpAtLevelZero();
  match.BeginTwoPlayer();
}

std::vector<MatchInput> TwoPlayerRig::ScriptedInputs(std::int64_t step) const {
  std::vector<MatchInput> inputs;
  if (step == 0) inputs.emplace_back(ButtonPress{.over = Surface::VisibleRink});
  for (const std::int64_t at : pauseKeySteps) {
    if (step == at) inputs.emplace_back(PauseKey{});
  }
  const Puck& puck = game.Model().puck;
  // Each side goes below the puck on its own screen, or home when it is in
  // the other half; the friend's screen shows the rink turned half a turn.
  const float hostX = puck.X;
  const float hostY = puck.Y;
  const float guestX = static_cast<float>(RinkWidth - puck.X);
  const float guestY = static_cast<float>(RinkHeight - puck.Y);
  auto chase = [step](float x, float y, int phase) {
    const float aimX = x + Sway(step, phase);
    const float aimY = y > 200 ? y + 18 : 330;
    return PointerMove{.over = Surface::VisibleRink, .x = aimX, .y = aimY};
  };
  inputs.emplace_back(chase(hostX, hostY, 0));
  PointerMove friendMove = chase(guestX, guestY, 17);
  if (step % 7 == 3) {  // now and then over the friend's side panel
    friendMove.over = Surface::SidePanel;
    friendMove.x = friendMove.x + static_cast<float>(RinkAtLayout.left);
    friendMove.y = friendMove.y + static_cast<float>(RinkAtLayout.top);
  }
  inputs.emplace_back(FriendPointerMove{friendMove});
  return inputs;
}

void TwoPlayerRig::Step(const std::vector<MatchInput>& inputs) {
  for (const MatchInput& input : inputs) match.Apply(input);
  kit.scheduler.Advance(SimulationIntervalMs);
}

std::uint64_t TwoPlayerRig::Digest() const {
  const std::uint64_t hash = replay::StateHash(game.Model(), game.Intent(), match.State());
  // The friend's target is not in the replay's state; fold it in.
  const PlayerTarget& t = match.FriendTarget();
  return hash ^ (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(t.X)) << 32 |
                 std::bit_cast<std::uint32_t>(t.Y));
}

}  // namespace skorvane::testing

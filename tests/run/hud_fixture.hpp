#pragma once
// A run screen with nothing on it but what a test creates: the whole game's
// kinds plus a stand-in player form, so the HUD and the rewards can be
// watched alone.
#include "assembly/game.hpp"
#include "support/part_world.hpp"
#include "support/recording_canvas.hpp"

namespace mv::test {

// Counts as "a player form exists" and does nothing else.
class StandInPlayer : public Entity {};

inline void registerStandInPlayer(KindRegistry& k, ScreenRegistry&) {
  if (!k.find("player")) k.family("player");
  k.add<StandInPlayer>("test_player", {.family = "player"});
}

struct RunFixture : PartWorld, ::testing::Test {
  explicit RunFixture(std::uint64_t seed = 1)
      : PartWorld({registerGame, registerStandInPlayer}, {.screen = "Test_Run", .seed = seed, .start = false}) {
    untilLimit = 2000;
    start();
  }
};

}  // namespace mv::test

#pragma once
// The whole game on the run screen, and a finger to tap with.
#include "assembly/game.hpp"
#include "support/part_world.hpp"

namespace mv::test {

struct RunWorld : PartWorld, ::testing::Test {
  explicit RunWorld(std::uint64_t seed = 1)
      : PartWorld({registerGame}, {.screen = "Level_1", .seed = seed, .start = false}) {
    plat.audio.playMusic("music_run", true);  // as the play button leaves it
    start();
  }
  // The entity a reference field of `e` names, when it is there.
  Entity* ref(const Entity* e, const char* field) { return world().get(fieldHandle(e, field)); }
};

}  // namespace mv::test

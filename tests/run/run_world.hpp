#pragma once
// The whole game on the run screen, a test director in place of each
// director the game has as a stand-in, and a finger to tap with.
#include "assembly/game.hpp"
#include "support/part_world.hpp"

namespace mv::test {

// Counts as a director; its one timer shows whether it started afresh.
class StandInDirector : public Entity {
 public:
  static constexpr int kPeriod = 600;
  void onCreate() override { setTimer(0, kPeriod); }
  void onTimer(int) override { setTimer(0, kPeriod); }
};

inline void registerMissingDirectors(KindRegistry& k, ScreenRegistry&) {
  for (const char* d : {"EnemiesCtrl", "EnviroCtrl"})
    if (!k.built(d)) k.add<StandInDirector>(d);
}

struct RunWorld : PartWorld, ::testing::Test {
  explicit RunWorld(std::uint64_t seed = 1)
      : PartWorld({registerGame, registerMissingDirectors}, {.screen = "Level_1", .seed = seed, .start = false}) {
    plat.audio.playMusic("music_run", true);  // as the play button leaves it
    start();
  }
  // The entity a reference field of `e` names, when it is there.
  Entity* ref(const Entity* e, const char* field) { return world().get(fieldHandle(e, field)); }
};

}  // namespace mv::test

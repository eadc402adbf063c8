#pragma once
// The whole game on the run screen, with stand-ins for the two directors
// while a build has none, and a finger to tap with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.hpp"
#include "platform/headless/bundle.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {

// Counts as a director; its one timer shows whether it started afresh.
class StandInDirector : public Entity {
 public:
  static constexpr int kPeriod = 600;
  void onCreate() override { setTimer(0, kPeriod); }
  void onTimer(int) override { setTimer(0, kPeriod); }
};

struct RunWorld : ::testing::Test {
  TempDir dir;
  HeadlessPlatform plat;
  KindRegistry kinds;
  ScreenRegistry screens;
  SpriteBank sprites;
  std::unique_ptr<World> w;
  TouchInput input;
  bool standInEnemies = false;

  explicit RunWorld(std::uint64_t seed = 1) : plat(dir.path()) {
    registerGame(kinds, screens);
    for (const char* d : {"EnemiesCtrl", "EnviroCtrl"}) {
      if (kinds.find(d)) continue;
      kinds.add<StandInDirector>(d);
      if (std::string(d) == "EnemiesCtrl") standInEnemies = true;
    }
    kinds.resolve();
    sprites.loadManifest(sourceAssetsDir() + "/sprites.json");
    w = std::make_unique<World>(kinds, screens, sprites, plat.platform(), std::make_unique<GameState>(), seed);
    plat.audio.playMusic("music_run", true);  // as the play button leaves it
    w->start("Level_1");
  }

  GameState& gs() { return static_cast<GameState&>(w->state()); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      w->step(input);
      plat.tick();
      input.begun = input.released = false;
    }
  }
  template <class Pred>
  int stepUntil(Pred done, int limit = 3000) {
    for (int i = 1; i <= limit; ++i) {
      step();
      if (done()) return i;
    }
    ADD_FAILURE() << "condition not met in " << limit << " frames";
    return -1;
  }
  void touch(double x, double y) {
    input.begun = !input.held;
    input.held = true;
    input.x = input.rawX = x;
    input.y = input.rawY = y;
  }
  void release() {
    input.released = input.held;
    input.held = false;
  }
  void tap(double x, double y) {
    touch(x, y);
    step();
    release();
    step();
  }
  void tap(const Entity* e) {
    ASSERT_NE(e, nullptr);
    tap(e->x, e->y);
  }
  double num(const Entity* e, const char* field) {
    Value v;
    EXPECT_TRUE(e && readField(*e, field, v)) << field;
    return asNumber(v).value_or(-1e9);
  }
  Entity* ref(const Entity* e, const char* field) {
    Value v;
    if (!e || !readField(*e, field, v)) return nullptr;
    return w->get(Handle{static_cast<EntityId>(asNumber(v).value_or(0))});
  }
  int count(const char* kind) { return w->count(kind); }
  int sounds(const std::string& name) {
    int n = 0;
    for (const auto& s : plat.audio.takeStarted()) n += s.name == name;
    return n;
  }
};

}  // namespace mv::test

#pragma once
// A world with only the street, overlays, shake and scrolling camera (and
// the session controller on request), on a test screen of any size.
#include <memory>

#include "engine/world.hpp"
#include "game/game.hpp"
#include "game/register.hpp"
#include "game/state.hpp"
#include "platform/headless/bundle.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {

struct ViewWorld {
  explicit ViewWorld(double w = kScreenW, double h = kScreenH, bool withCtrl = false) : plat(dir.path()) {
    registerProfile(kinds, screens);
    registerStreetView(kinds, screens);
    kinds.resolve();
    screens.add({"Test", w, h, {}});
    sprites.loadManifest(sourceAssetsDir() + "/sprites.json");
    world = std::make_unique<World>(kinds, screens, sprites, plat.platform(), std::make_unique<GameState>(), 1);
    if (withCtrl) world->create("Ctrl", 0, 0);
    world->start("Test");
  }
  TempDir dir;
  HeadlessPlatform plat;
  KindRegistry kinds;
  ScreenRegistry screens;
  SpriteBank sprites;
  std::unique_ptr<World> world;
  TouchInput input;

  GameState& gs() { return static_cast<GameState&>(world->state()); }
  Entity* make(const char* kind, double x = 0, double y = 0) { return world->create(kind, x, y); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      world->step(input);
      plat.tick();
      input.begun = input.released = false;
    }
  }
  // The finger at (x, y) on the display; the device has `rawScale` pixels
  // per display pixel.
  void touch(double x, double y, double rawScale = 1) {
    input.begun = !input.held;
    input.held = true;
    input.x = x;
    input.y = y;
    input.rawX = x * rawScale;
    input.rawY = y * rawScale;
  }
  void release() {
    input.released = input.held;
    input.held = false;
  }
};

inline double num(const Entity& e, const char* field) {
  Value v;
  readField(e, field, v);
  return asNumber(v).value_or(-99999);
}

}  // namespace mv::test

#pragma once
// A world with the game's weapon kinds and simple stand-ins for the kinds
// of other parts they meet (the player forms, the camera shake, the
// explosion, a few targets), so weapons are tested on their own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "game/kind.hpp"
#include "game/state.hpp"
#include "platform/headless/bundle.hpp"
#include "support/harness.hpp"

namespace mv::test {

class StandIn : public Kind {};

class ShakeStandIn : public Kind {
 public:
  double amt = -1;  // -1: left at the shake's own default
  static void describe(FieldsOf<ShakeStandIn, Entity>& f) { f.num("amt", &ShakeStandIn::amt); }
};

// Records the text a display draws.
struct TextCanvas final : Canvas {
  std::vector<std::string> texts;
  std::vector<std::string> sprites;
  void sprite(const SpriteInfo& s, int, double, double, double, double, double, Color, double) override {
    sprites.push_back(s.name);
  }
  void rect(double, double, double, double, Color, double) override {}
  void text(std::string_view, std::string_view s, double, double, Color, double, Align) override {
    texts.emplace_back(s);
  }
};

struct WeaponWorld {
  // `gunsIni`: the weapons file present before WepCtrl runs (none: first start).
  explicit WeaponWorld(std::optional<std::string> gunsIni = std::nullopt);

  TempDir dir;
  HeadlessPlatform plat;
  KindRegistry kinds;
  ScreenRegistry screens;
  SpriteBank sprites;
  std::unique_ptr<World> w;
  TouchInput input;

  World& world() { return *w; }
  GameState& gs() { return static_cast<GameState&>(w->state()); }
  Entity* make(const char* kind, double x = 0, double y = 0) { return w->create(kind, x, y); }
  void step(int n = 1);
  // Held at (x, y) from the next frame; `fresh` makes every frame a new
  // touch-down (a finger tapping as fast as frames allow).
  void hold(double x, double y, bool fresh = false);
  void lift();
  // Steps one frame at a time and returns the frames (counted from now, 1
  // for the next frame) in which a weapon fired.
  std::vector<int> shotFrames(int frames);
  double field(const Entity& e, const char* name);
  std::vector<std::string> sounds();  // started since the last call
  bool freshTouch = false;
};

}  // namespace mv::test

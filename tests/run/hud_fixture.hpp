#pragma once
// A run screen with nothing on it but what a test creates: the whole game's
// kinds plus a stand-in player form, so the HUD and the rewards can be
// watched alone. Also a canvas that records what is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "platform/headless/bundle.hpp"
#include "support/harness.hpp"

namespace mv {
inline void PrintTo(const Color& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }
}  // namespace mv

namespace mv::test {

// Counts as "a player form exists" and does nothing else.
class StandInPlayer : public Entity {};

struct RunFixture : ::testing::Test {
  TempDir dir;
  HeadlessPlatform plat;
  KindRegistry kinds;
  ScreenRegistry screens;
  SpriteBank sprites;
  std::unique_ptr<World> w;

  explicit RunFixture(std::uint64_t seed = 1) : plat(dir.path()) {
    registerGame(kinds, screens);
    if (!kinds.find("player")) kinds.family("player");
    kinds.add<StandInPlayer>("test_player", {.family = "player"});
    kinds.resolve();
    sprites.loadManifest(sourceAssetsDir() + "/sprites.json");
    // The health bar's two frames matter to its drawing; give it a stand-in
    // picture until the art has one.
    for (const char* n : {"health_HUD", "star_HUD", "distance_HUD"}) {
      if (sprites.find(n)) continue;
      SpriteInfo s;
      s.name = n;
      s.w = s.h = 40;
      s.frames = 2;
      s.originX = s.originY = 20;
      s.outline = rectOutline(-20, -20, 20, 20);
      sprites.add(s);
    }
    screens.add({"Test_Run", kScreenW, kScreenH, {}});
    w = std::make_unique<World>(kinds, screens, sprites, plat.platform(), std::make_unique<GameState>(), seed);
    w->start("Test_Run");
  }

  GameState& gs() { return static_cast<GameState&>(w->state()); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      w->step(TouchInput{});
      plat.tick();
    }
  }
  template <class Pred>
  int stepUntil(Pred done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      step();
      if (done()) return i;
    }
    ADD_FAILURE() << "condition not met in " << limit << " frames";
    return -1;
  }
  double num(const Entity* e, const char* field) {
    Value v;
    EXPECT_TRUE(e && readField(*e, field, v)) << field;
    return asNumber(v).value_or(-1e9);
  }
  void set(Entity* e, const char* field, double v) { ASSERT_TRUE(writeField(*e, field, v)) << field; }
  std::vector<std::string> soundsTaken() {
    std::vector<std::string> out;
    for (const auto& s : plat.audio.takeStarted()) out.push_back(s.name);
    return out;
  }
};

struct DrawOp {
  std::string what;  // "sprite", "rect" or "text"
  std::string name;  // picture or font
  int frame = 0;
  double x = 0, y = 0, x1 = 0, y1 = 0;
  Color color;
  std::string text;
};

class RecordingCanvas final : public Canvas {
 public:
  std::vector<DrawOp> ops;
  void sprite(const SpriteInfo& s, int frame, double x, double y, double, double, double, Color, double) override {
    ops.push_back({"sprite", s.name, frame, x, y, 0, 0, kWhite, ""});
  }
  void rect(double x0, double y0, double x1, double y1, Color c, double) override {
    ops.push_back({"rect", "", 0, x0, y0, x1, y1, c, ""});
  }
  void text(std::string_view font, std::string_view s, double x, double y, Color c, double, Align) override {
    ops.push_back({"text", std::string(font), 0, x, y, 0, 0, c, std::string(s)});
  }
};

}  // namespace mv::test

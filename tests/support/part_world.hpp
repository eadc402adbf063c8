#pragma once
// A world of chosen parts of the game, on a test screen of any size:
//
//   PartWorld w({registerSession, registerRun}, {.screenW = 1920, .screenH = 1280});
//   Entity* tile = w.make("street", 500, 0);
//   w.step(10);
//
// A part is a folder's registration function, or a fixture's own function
// that adds test kinds in place of some of the game's: the first
// registration of a name wins, so a fixture's own kinds go first. Every
// kind of the game no part registers is a stand-in (creating it makes
// nothing). Fixtures that must prepare the
// world before its screen starts (pictures, files, persistent entities) ask
// for `.start = false` and call start() themselves.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/state.hpp"
#include "game/register.hpp"
#include "support/rig.hpp"

namespace mv::test {

struct PartWorld : HeadlessRig {
  using Part = std::function<void(KindRegistry&, ScreenRegistry&)>;
  struct Setup {
    double screenW = kScreenW, screenH = kScreenH;
    // The screen to start: a blank one of this name and size is added
    // unless a part registers it.
    std::string screen = "Test";
    std::uint64_t seed = 1;
    bool start = true;
  };

  explicit PartWorld(const std::vector<Part>& parts, Setup setup);
  explicit PartWorld(const std::vector<Part>& parts) : PartWorld(parts, Setup{}) {}

  KindRegistry kinds;
  ScreenRegistry screens;
  SpriteBank sprites;  // the game's manifest

  World& world() override { return *world_; }
  GameState& gs() { return static_cast<GameState&>(world_->state()); }
  void start() { world_->start(screen_); }
  void start(const std::string& screen) { world_->start(screen); }

 private:
  std::string screen_;
  std::unique_ptr<World> world_;
};

// A 40 x 40 picture centred on its origin, for kinds the tests need
// touchable or drawn without depending on the art's sizes.
SpriteInfo boxPicture(const char* name, int frames = 1);

}  // namespace mv::test

#pragma once
// The whole game over one platform: the kind and screen registries, the
// picture manifest and the world. The desktop app, the driver and the tests
// each build one of these over their own platform.
#include <cstdint>
#include <memory>
#include <string>

#include "assembly/state.hpp"
#include "engine/world.hpp"

namespace mv {

// Registers every kind and screen of the game, each subsystem in its folder,
// and resolves every name they use (an unknown one throws std::logic_error).
void registerGame(KindRegistry& kinds, ScreenRegistry& screens);

// Kinds and screens a host adds to the game's (the driver's Demo screen).
using Registration = void (*)(KindRegistry&, ScreenRegistry&);

// The screen the process starts on.
extern const char* const kFirstScreen;

class Game {
 public:
  // `spriteManifest`: the sprites.json to read; a missing one leaves every
  // kind without a picture (nothing drawn, nothing touchable), and is
  // reported in manifestErrors().
  Game(Platform platform, std::uint64_t seed, const std::string& spriteManifest, Registration extra = nullptr);
  // Starts the first screen (its entities' creation handlers run); no frame
  // has run yet.
  void start(const std::string& screen = kFirstScreen);
  void step(const TouchInput& in) { world_->step(in); }
  World& world() { return *world_; }
  GameState& state() { return static_cast<GameState&>(world_->state()); }
  const std::vector<std::string>& manifestErrors() const { return manifestErrors_; }
  // The app went to the background (or lost focus): the run pauses as the
  // pause button would pause it, when there is one to press.
  void appBackgrounded();

 private:
  KindRegistry kinds_;
  ScreenRegistry screens_;
  SpriteBank sprites_;
  std::vector<std::string> manifestErrors_;
  std::unique_ptr<World> world_;
};

// Where the source tree's manifests are (for tests and tools run from the
// build folder).
std::string sourceAssetsDir();

}  // namespace mv

/*
 * Assembles the game in two stages: construction fills the registries, reads the sprite manifest
 * and creates the world over them; start() then opens the session before the world enters its
 * first screen.
 */
#include "assembly/game.hpp"

#include "game/register.hpp"

namespace mv {

const char* const kFirstScreen = "Logo";

void registerGame(KindRegistry& kinds, ScreenRegistry& screens) {
  registerSession(kinds, screens);
  registerRun(kinds, screens);
  registerPlayer(kinds, screens);
  registerZombies(kinds, screens);
  registerStreet(kinds, screens);
  registerProgress(kinds, screens);
  registerPowerups(kinds, screens);
  registerMenus(kinds, screens);
  kinds.resolve();
}

Game::Game(Platform platform, std::uint64_t seed, const std::string& spriteManifest, Registration extra) {
  registerGame(kinds_, screens_);
  if (extra) {
    extra(kinds_, screens_);
    // registerGame has already resolved its own names, so a second pass is needed to cover the
    // kinds and screens just added.
    kinds_.resolve();
  }
  sprites_.loadManifest(spriteManifest, &manifestErrors_);
  world_ = std::make_unique<World>(kinds_, screens_, sprites_, platform, std::make_unique<GameState>(), seed);
  world_->setBackHandler(&onBackKey);
}

void Game::start(const std::string& screen) {
  startSession(*world_);
  world_->start(screen);
}

void Game::appBackgrounded() { onAppBackground(*world_); }

std::string sourceAssetsDir() {
#ifdef MAVROK_SOURCE_ASSETS
  return MAVROK_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

}  // namespace mv

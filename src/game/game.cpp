/*
 * Puts the game together: the constructor fills both registries, loads the sprite manifest and
 * builds the World from them with a fresh GameState, and start then sets up the session before
 * opening a screen.
 */
#include "game/game.hpp"

#include "game/register.hpp"

namespace mv {

const char* const kFirstScreen = "Logo";

void registerGame(KindRegistry& kinds, ScreenRegistry& screens) {
  registerDemo(kinds, screens);
  registerProfile(kinds, screens);
  registerAds(kinds, screens);
  registerScreenFlow(kinds, screens);
  registerStreetView(kinds, screens);
  registerCountdown(kinds, screens);
  registerDistanceHud(kinds, screens);
  registerResults(kinds, screens);
  registerPlayerForms(kinds, screens);
  registerArsenal(kinds, screens);
  registerFirearms(kinds, screens);
  registerWeaponHud(kinds, screens);
  registerZombies(kinds, screens);
  registerSpawner(kinds, screens);
  registerMines(kinds, screens);
  registerRewards(kinds, screens);
  registerChains(kinds, screens);
  registerMenuButtons(kinds, screens);
  registerLateProjectiles(kinds, screens);  // keep last
  // Names are resolved once every kind is registered, so a kind may refer to one that a later call
  // adds.
  kinds.resolve();
}

Game::Game(Platform platform, std::uint64_t seed, const std::string& spriteManifest) {
  registerGame(kinds_, screens_);
  sprites_.loadManifest(spriteManifest, &manifestErrors_);
  // Manifest errors are collected in manifestErrors_ and the world is still built.
  world_ = std::make_unique<World>(kinds_, screens_, sprites_, platform, std::make_unique<GameState>(), seed);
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
  // A relative path, so it depends on the working directory.
  return "assets";
#endif
}

}  // namespace mv

#include "support/part_world.hpp"

#include "assembly/game.hpp"

namespace mv::test {

PartWorld::PartWorld(const std::vector<Part>& parts, Setup setup) : screen_(setup.screen) {
  kinds.keepFirstRegistration(true);
  for (const Part& p : parts) p(kinds, screens);
  // Every other name of the game is a stand-in here: what the parts create
  // of other folders makes nothing, and a name the game lacks still throws.
  KindRegistry game;
  ScreenRegistry gameScreens;
  registerGame(game, gameScreens);
  for (int i = 0; i < game.size(); ++i) {
    const KindInfo& k = game.at(i);
    if (kinds.find(k.name)) continue;
    const char* family = k.familyName.empty() ? nullptr : k.familyName.c_str();
    if (!k.make && !k.standIn) kinds.family(k.name, family);
    else kinds.standIn(k.name, family);
  }
  kinds.resolve();
  if (!screens.find(screen_)) screens.add({screen_, setup.screenW, setup.screenH, {}});
  sprites.loadManifest(sourceAssetsDir() + "/sprites.json");
  world_ = std::make_unique<World>(kinds, screens, sprites, plat.platform(), std::make_unique<GameState>(), setup.seed);
  if (setup.start) start();
}

SpriteInfo boxPicture(const char* name, int frames) {
  SpriteInfo s;
  s.name = name;
  s.w = s.h = 40;
  s.frames = frames;
  s.originX = s.originY = 20;
  s.outline = rectOutline(-20, -20, 20, 20);
  return s;
}

}  // namespace mv::test

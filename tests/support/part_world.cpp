#include "support/part_world.hpp"

#include "game/game.hpp"

namespace mv::test {

PartWorld::PartWorld(const std::vector<Part>& parts, Setup setup) : screen_(setup.screen) {
  for (const Part& p : parts) p(kinds, screens);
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

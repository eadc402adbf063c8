#include "weapon_world.hpp"

#include "game/register.hpp"

namespace mv::test {

WeaponWorld::WeaponWorld(std::optional<std::string> gunsIni) : plat(dir.path()) {
  registerArsenal(kinds, screens);
  registerFirearms(kinds, screens);
  registerWeaponHud(kinds, screens);
  kinds.family("player");
  for (const char* form : {"player_main", "player_survive", "player_M60", "player_RPG"})
    kinds.add<StandIn>(form, {.family = "player"});
  kinds.add<ShakeStandIn>("ShakeCtrl");
  kinds.add<StandIn>("explosion");
  kinds.family("zombie");
  kinds.add<StandIn>("zombie_head", {.family = "zombie"});
  // Bodies in the family too: the rocket must still pass body 5.
  kinds.add<StandIn>("zombie_body", {.family = "zombie"});
  kinds.add<StandIn>("zombie_body_5", {.family = "zombie"});
  kinds.add<StandIn>("mine");
  kinds.add<StandIn>("bottle");
  registerLateProjectiles(kinds, screens);
  kinds.resolve();
  sprites.loadManifest(sourceAssetsDir() + "/sprites.json");
  for (const char* n : {"mine", "bottle"}) {
    SpriteInfo s;
    s.name = n;
    s.w = s.h = 40;
    s.originX = s.originY = 20;
    s.outline = rectOutline(-20, -20, 20, 20);
    sprites.add(s);
  }
  screens.add({"Test", 960, 640, {}});
  if (gunsIni) dir.write("Guns.ini", *gunsIni);
  w = std::make_unique<World>(kinds, screens, sprites, plat.platform(), std::make_unique<GameState>(), 1);
  w->start("Test");
  w->create("WepCtrl", 0, 0);
}

void WeaponWorld::step(int n) {
  for (int i = 0; i < n; ++i) {
    if (freshTouch && input.held) input.begun = true;
    w->step(input);
    plat.tick();
    input.begun = false;
    input.released = false;
  }
}

void WeaponWorld::hold(double x, double y, bool fresh) {
  if (!input.held) input.begun = true;
  input.held = true;
  input.x = input.rawX = x;
  input.y = input.rawY = y;
  freshTouch = fresh;
}

void WeaponWorld::lift() {
  if (input.held) input.released = true;
  input.held = false;
  freshTouch = false;
}

std::vector<int> WeaponWorld::shotFrames(int frames) {
  std::vector<int> out;
  for (int f = 1; f <= frames; ++f) {
    // The flash lives for the frame of its shot only.
    step();
    if (w->count("fire") > 0) out.push_back(f);
  }
  return out;
}

double WeaponWorld::field(const Entity& e, const char* name) {
  Value v;
  if (!readField(e, name, v)) return -999;
  return asNumber(v).value_or(-999);
}

std::vector<std::string> WeaponWorld::sounds() {
  std::vector<std::string> out;
  for (const auto& s : plat.audio.takeStarted()) out.push_back(s.name + "/" + std::to_string(s.priority));
  return out;
}

}  // namespace mv::test

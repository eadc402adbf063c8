/*
 * Builds the world for the weapon tests and reduces what happens in it to short lists. The base is
 * told not to start at once, because the box pictures and the optional Guns.ini must be in place
 * first; WepCtrl is made last. shotFrames steps the world itself, while sounds only collects.
 */
#include "weapon_world.hpp"

namespace mv::test {

namespace {

void registerTestKinds(KindRegistry& k, ScreenRegistry&) {
  k.family("player");
  for (const char* form : {"player_main", "player_survive", "player_M60", "player_RPG"})
    k.add<StandIn>(form, {.family = "player"});
  k.add<ShakeStandIn>("ShakeCtrl");
  k.add<StandIn>("explosion");
  k.family("zombie");
  k.add<StandIn>("zombie_head", {.family = "zombie"});
  // Bodies in the family too: the rocket must still pass body 5.
  k.add<StandIn>("zombie_body", {.family = "zombie"});
  k.add<StandIn>("zombie_body_5", {.family = "zombie"});
  k.add<StandIn>("mine");
  k.add<StandIn>("bottle");
}

}  // namespace

WeaponWorld::WeaponWorld(std::optional<std::string> gunsIni)
    : PartWorld({registerTestKinds, registerPlayer}, {.start = false}) {
  for (const char* n : {"mine", "bottle"}) sprites.add(boxPicture(n));
  if (gunsIni) dir.write("Guns.ini", *gunsIni);
  start();
  make("WepCtrl");
}

std::vector<int> WeaponWorld::shotFrames(int frames) {
  std::vector<int> out;
  for (int f = 1; f <= frames; ++f) {
    // The flash lives for the frame of its shot only.
    step();
    // A frame is listed once however many flashes it holds; shots in the first and fourth frames
    // give 1, 4.
    if (count("fire") > 0) out.push_back(f);
  }
  return out;
}

std::vector<std::string> WeaponWorld::sounds() {
  std::vector<std::string> out;
  for (const auto& s : plat.audio.takeStarted()) out.push_back(s.name + "/" + std::to_string(s.priority));
  return out;
}

}  // namespace mv::test

/*
 * Ties the string names that the player code passes to create() to the classes behind them.
 * Entries with a called factory have one fixed definition; those given a bare function share a
 * class and pick a table row by name.
 */
#include "player/kinds.hpp"

namespace mv {

void registerPlayer(KindRegistry& k, ScreenRegistry& /*s*/) {
  k.family("player");
  k.define("player_main", playerMain(), {.family = "player"});
  k.define("player_M60", playerHeavy, {.family = "player"});
  k.define("player_RPG", playerHeavy, {.family = "player"});
  k.define("player_survive", playerSurvive(), {.family = "player"});
  k.define("player_tutorial", playerTutorial(), {.family = "player"});
  k.define("move_area", moveArea());
  k.define("shoot_area", shootArea());
  k.define("642_tutorial", tutorialRevolver());
  k.define("WepCtrl", wepCtrl(), {.persistent = true});
  // The name must match a kind in the weapon table: "M60" finds the row numbered 4, so the weapon
  // is built with 4.
  k.define("642", weapon);
  k.define("shotgun", weapon);
  k.define("M4", weapon);
  k.define("M60", weapon);
  k.define("launcher", weapon);
  k.define("RPG", weapon);
  k.define("P90", weapon);
  k.define("642_HUD", weaponHud);
  k.define("shotgun_HUD", weaponHud);
  k.define("M4_HUD", weaponHud);
  k.define("M60_HUD", weaponHud);
  k.define("launcher_HUD", weaponHud);
  k.define("RPG_HUD", weaponHud);
  k.define("P90_HUD", weaponHud);
  k.define("refire", refire());
  k.define("fire", muzzleFire());
  k.define("bullet", bullet());
  k.define("baseball", baseball());
  k.define("RPG_bullet", rocket());
  k.define("smoke", smoke());
}

}  // namespace mv

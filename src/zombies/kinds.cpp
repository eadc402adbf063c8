/*
 * Registers the zombies' kinds by name. All variants share one function for heads and one for
 * bodies, which finds its row by the name.
 */
#include "zombies/kinds.hpp"

namespace mv {

void registerZombies(KindRegistry& k, ScreenRegistry& /*s*/) {
  // Only heads belong to the family, so each zombie counts once.
  k.family("zombie");
  k.define("zombie_head", zombieHead, {.family = "zombie"});
  k.define("zombie_body", zombieBody);
  k.define("zombie_head_2", zombieHead, {.family = "zombie"});
  k.define("zombie_body_2", zombieBody);
  k.define("zombie_head_3", zombieHead, {.family = "zombie"});
  k.define("zombie_body_3", zombieBody);
  k.define("zombie_head_4", zombieHead, {.family = "zombie"});
  k.define("zombie_body_4", zombieBody);
  k.define("zombie_head_5", zombieHead, {.family = "zombie"});
  k.define("zombie_body_5", zombieBody);
  k.define("health", lifeBar());
  k.define("EnemiesCtrl", enemiesCtrl());
  k.define("SoundCtrl", soundCtrl());
  // shieldBefore walks the entities of this name as Shield, and Shield creates the next two by
  // name, so shield.cpp must match.
  k.define("shield", shield());
  k.define("shield_part", shieldPart());
  k.define("spark", spark());
}

}  // namespace mv

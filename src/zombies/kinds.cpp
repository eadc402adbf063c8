#include "zombies/kinds.hpp"

#include "zombies/variants.hpp"

namespace mv {

void registerZombies(KindRegistry& k, ScreenRegistry& /*s*/) {
  // Only heads belong to the family, so each zombie counts once. Each row
  // of the variant table is a head and a body.
  k.family("zombie");
  for (const VariantRow& v : kVariants) {
    k.define(v.head, zombieHead, {.family = "zombie"});
    k.define(v.body, zombieBody);
  }
  k.define("health", lifeBar());
  k.define("EnemiesCtrl", enemiesCtrl());
  k.define("SoundCtrl", soundCtrl());
  k.define("shield", shield());
  k.define("shield_part", shieldPart());
  k.define("spark", spark());
}

}  // namespace mv

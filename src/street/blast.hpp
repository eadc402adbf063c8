#pragma once
// The explosions (`explosion` from mines and rockets, `explosion_2` from
// airstrike missiles) and the craters they leave.
#include "engine/kinds.hpp"

namespace mv {

// The whole-number damage range of an explosion: 30 % to 50 % of max_hp,
// each bound rounded to the nearest whole number.
int explosionDamageLow(double maxHp);
int explosionDamageHigh(double maxHp);

}  // namespace mv

#pragma once
// Taking a projectile. A bullet counts only while its `mine` and `candmg`
// are 1, a baseball while its `candmg` is 1; the taker clears `candmg` at
// once, so one projectile harms one target, then applies its own table.
#include "engine/kinds.hpp"

namespace mv {

// A projectile without the fields the rule reads is a fault, not a spent
// projectile: the read throws.
inline int intField(const Entity& e, const char* name) { return static_cast<int>(numberField(e, name)); }
inline bool liveBullet(const Entity& b) { return intField(b, "mine") == 1 && intField(b, "candmg") == 1; }
inline bool liveBaseball(const Entity& b) { return intField(b, "candmg") == 1; }
inline int bulletType(const Entity& b) { return intField(b, "type"); }
// Marks the projectile spent and takes it out of play.
inline void useUp(Entity& p) {
  writeField(p, "candmg", 0.0);
  p.remove();
}

}  // namespace mv

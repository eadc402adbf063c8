#pragma once
// Taking a projectile. A bullet counts only while its `mine` and `candmg`
// are 1, a baseball while its `candmg` is 1; the taker clears `candmg` at
// once, so one projectile harms one target, then applies its own table.
#include "engine/kinds.hpp"

namespace mv {

inline int intField(const Entity& e, const char* name) {
  Value v;
  if (!readField(e, name, v)) return 0;
  return static_cast<int>(asNumber(v).value_or(0));
}
inline bool liveBullet(const Entity& b) { return intField(b, "mine") == 1 && intField(b, "candmg") == 1; }
inline bool liveBaseball(const Entity& b) { return intField(b, "candmg") == 1; }
inline int bulletType(const Entity& b) { return intField(b, "type"); }
// Marks the projectile spent and takes it out of play.
inline void useUp(Entity& p) {
  writeField(p, "candmg", 0.0);
  p.remove();
}

}  // namespace mv

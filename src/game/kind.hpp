#pragma once
// The base of every game kind: an engine entity that can reach the game
// state (the session's fields, and its own subsystem's part) and the few
// services kinds use all the time.
#include "engine/helpers.hpp"
#include "engine/world.hpp"
#include "game/record.hpp"

namespace mv {

class Kind : public Entity {
 public:
  GameRecord& gs() const { return recordOf(world()); }
  // A subsystem's own part of the state: part<PlayerState>().num.
  template <class Part>
  Part& part() const {
    return gs().part<Part>();
  }
  void sound(const char* name, int priority) const { world().audio().play(name, priority); }
  bool paused() const { return gs().paused != 0; }
  Rng& rng() const { return world().rng(); }
  // For looks only (see World::cosmeticRng).
  Rng& cosmeticRng() const { return world().cosmeticRng(); }
};

// A kind's creation function for registries: reg.add<T>("name").
}  // namespace mv

#pragma once
// Kinds that weapons create but other parts of the game own (the camera
// shake, the rocket's explosion). Until such a kind is registered its
// creation is skipped, so weapons work on their own.
#include "engine/world.hpp"

namespace mv {

inline Entity* createIfRegistered(World& w, const char* kind, double x, double y) {
  return w.kinds().find(kind) ? w.create(kind, x, y) : nullptr;
}

}  // namespace mv

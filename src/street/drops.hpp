#pragma once
// Drops of breakables: the one place where a destroyed mine (and later a
// broken mailbox or bin) leaves its pickup, chosen by the breakable's `type`
// (0 health pack, 1 M60, 2 RPG, 3 airstrike, 4 pulse).
#include "engine/world.hpp"

namespace mv {

void createDrop(World& w, double x, double y, int type);

}  // namespace mv

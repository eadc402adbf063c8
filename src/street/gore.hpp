#pragma once
// Headshot gore: the one place where a burst head throws its `chunks`.
#include "engine/world.hpp"

namespace mv {

// Throws `count` chunks from (x, y).
void throwChunks(World& w, double x, double y, int count);

}  // namespace mv

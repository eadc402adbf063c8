#pragma once
// Zombie heads as other parts meet them. The heads, bodies and life bars
// themselves live in zombie.cpp; other parts set a head's `life`, `push` and
// `pushx` by name.
#include "engine/entity.hpp"

namespace mv {

// The pulse's shove on a zombie head, for every frame they touch: pushed
// right by the variant's distance, losing 0.5 life. Does nothing to other
// entities.
void pushedByPulse(Entity& head);

}  // namespace mv

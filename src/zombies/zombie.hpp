#pragma once
// Zombie heads as other parts meet them. The heads, bodies and life bars
// themselves live in zombie.cpp; other parts set a head's `life`, `push` and
// `pushx` by name.
#include "engine/entity.hpp"

namespace mv {

class Kind;

// The pulse's shove on a zombie head, for every frame they touch: pushed
// right by the variant's distance, losing 0.5 life. Does nothing to other
// entities.
void pushedByPulse(Entity& head);

// Knocks a zombie head `by` pixels right of where it stands (the whole
// zombie follows its head). Nothing for a null head.
void pushHead(Entity* head, double by);
// A head's life; 0 for anything that is not a head.
double headLife(const Entity& head);

// A bite of the player by a zombie part (a body, a shield), in every frame
// they touch: while the part's `bite` is 0 and the game is not paused, the
// player loses `hpLost`, shows the hit, the part's head is pushed back, and
// `bite` stays 1 for the rest frames (the part's timer 0 sets it back to 0).
// True when it bit.
bool biteOnce(Kind& part, int& bite, Entity& player, Entity* head, double hpLost);

}  // namespace mv

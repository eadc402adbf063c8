#pragma once
// The riot shield that zombies of variants 3 and 4 carry (shield.cpp), as
// the zombie parts meet it.
#include "engine/world.hpp"

namespace mv {

class TakesHits;

// The live shield that `projectile` reached this frame before it reached
// `target`, or null. A bullet moves 52 pixels a frame, more than the gap
// between a shield and its zombie, so one frame's path can cross both; the
// one met first along it takes the shot, whatever the order of contacts.
TakesHits* shieldBefore(World& w, const Entity& projectile, const Entity& target);

}  // namespace mv

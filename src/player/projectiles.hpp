#pragma once
// The projectiles the weapons fire: `bullet` and `baseball` register with
// the weapons; the rocket and its smoke register after every other part so
// that their contact lists can name the targets that exist.
#include "engine/kinds.hpp"

namespace mv {

void registerBulletKinds(KindRegistry& k);

// Removed once this far outside the screen's top or left edge (a touch left
// of the muzzle fires backwards; nothing else removes those).
inline constexpr double kOffscreenMargin = 100;

}  // namespace mv

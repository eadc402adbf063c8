#pragma once
// The projectiles the weapons fire: `bullet`, `baseball`, the rocket
// `RPG_bullet` and its `smoke`.
#include "engine/kinds.hpp"

namespace mv {

// Removed once this far outside the screen's top or left edge (a touch left
// of the muzzle fires backwards; nothing else removes those).
inline constexpr double kOffscreenMargin = 100;

}  // namespace mv

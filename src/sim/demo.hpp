#pragma once
// The driver's Demo screen and its two kinds (demo_spinner, demo_text),
// added to the game's registries by the driver and its tests only.
#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

void registerDemo(KindRegistry& k, ScreenRegistry& s);

}  // namespace mv

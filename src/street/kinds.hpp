#pragma once
// The street's kinds: the mine, the explosions and the craters they leave.
// kinds.cpp names each once.
#include <string_view>

#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

void registerStreet(KindRegistry& k, ScreenRegistry& s);

KindDef mine();
KindDef explosion(std::string_view name);  // a row of the explosion table
KindDef crater();

}  // namespace mv

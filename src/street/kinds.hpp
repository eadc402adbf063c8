#pragma once
// The street's kinds: the mine, the explosions and the craters they leave,
// the props and their director, and the gore of headshots. kinds.cpp names
// each once.
#include <string_view>

#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

void registerStreet(KindRegistry& k, ScreenRegistry& s);

KindDef mine();
KindDef explosion(std::string_view name);  // a row of the explosion table
KindDef crater();
KindDef enviroCtrl();
KindDef paper();
KindDef manhole();
KindDef cans();
KindDef breakable(std::string_view name);  // a row of the mailbox and bin table
KindDef bottle();
KindDef bottleShard();
KindDef chunks();
KindDef pool();
KindDef brains();

}  // namespace mv

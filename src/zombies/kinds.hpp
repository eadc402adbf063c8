#pragma once
// The zombies' kinds: each variant's head and body, the life bar over a
// head, the director that sends them and the one that keeps their sounds
// apart, the shield of variants 3 and 4 with its sparks and parts.
// kinds.cpp names each once.
#include <string_view>

#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

void registerZombies(KindRegistry& k, ScreenRegistry& s);

KindDef zombieHead(std::string_view name);  // a row of the variant table, by head
KindDef zombieBody(std::string_view name);  // a row of the variant table, by body
KindDef lifeBar();
KindDef enemiesCtrl();
KindDef soundCtrl();
KindDef shield();
KindDef shieldPart();
KindDef spark();

}  // namespace mv

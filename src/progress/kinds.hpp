#pragma once
// Progress's kinds and screens: the star, the XP popups, the headshot
// banner, the chain counter and the screens that show a run's rewards.
// kinds.cpp names each once.
#include <string_view>

#include "engine/kinds.hpp"
#include "engine/screens.hpp"
#include "engine/world.hpp"

namespace mv {

void registerProgress(KindRegistry& k, ScreenRegistry& s);

KindDef star();
KindDef xpPopup(std::string_view name);  // a row of the XP table
KindDef headshotPopup();
KindDef chainCtrl();

void xpAndGoalsLayout(World& w);

}  // namespace mv

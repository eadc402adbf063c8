#pragma once
// The player's kinds: the forms, the move strip, the weapons controller, the
// weapons, their displays, muzzle flashes and projectiles. kinds.cpp names
// each once.
#include <string_view>

#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

void registerPlayer(KindRegistry& k, ScreenRegistry& s);

KindDef playerMain();
KindDef playerHeavy(std::string_view name);  // a row of the heavy forms' table
KindDef playerSurvive();
KindDef playerTutorial();
// The strip's marker (pulsing) and the play field's (plain); both fade out
// when told to leave.
KindDef moveArea();
KindDef shootArea();
KindDef wepCtrl();
KindDef weapon(std::string_view name);     // a row of the weapon table, by kind
KindDef weaponHud(std::string_view name);  // a row of the weapon table, by display
KindDef tutorialRevolver();                // the revolver's row, for the tutorial
KindDef refire();
KindDef muzzleFire();
KindDef bullet();
KindDef baseball();
KindDef rocket();
KindDef smoke();

}  // namespace mv

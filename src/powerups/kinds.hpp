#pragma once
// The power-ups' kinds: the health pack and the tip marker every pickup
// shows over itself, the Mavrok mode's pickups, spawner, banners and
// overlay, the airstrike and the pulse with their buttons, and the
// survivors with the rescue's banner and badge. kinds.cpp names each once.
#include <string_view>

#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

void registerPowerups(KindRegistry& k, ScreenRegistry& s);

KindDef healthPack();
KindDef tipMarker();                         // every pickup's marker, each under its own name
KindDef heavyPickup(std::string_view name);  // a row of the heavy pickups' table
KindDef rageCtrl();
KindDef mavrokTitle(std::string_view name);   // a row of the banners' table
KindDef storedPickup(std::string_view name);  // a row of the stored power-ups' table, by pickup
KindDef stockButton(std::string_view name);   // the same rows, by button
KindDef airstrikeCtrl();
KindDef missile();
KindDef pulseForce();
KindDef pulseMsg();
KindDef survivor();
KindDef surviveText();
KindDef surviveTick();
KindDef surviveCtrl();

}  // namespace mv

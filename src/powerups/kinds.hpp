#pragma once
// The power-ups' kinds: the health pack and the tip marker every pickup
// shows over itself. kinds.cpp names each once.
#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

void registerPowerups(KindRegistry& k, ScreenRegistry& s);

KindDef healthPack();
KindDef tipMarker();  // every pickup's marker, each under its own name

}  // namespace mv

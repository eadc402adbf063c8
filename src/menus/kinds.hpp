#pragma once
// The menus' kinds and screens: the buttons, the backdrop and its shapes,
// the store title and the drag camera of screens larger than the display.
// kinds.cpp names each once.
#include "engine/kinds.hpp"
#include "engine/screens.hpp"
#include "engine/world.hpp"

namespace mv {

void registerMenus(KindRegistry& k, ScreenRegistry& s);

KindDef playButton();
KindDef weaponsButton();
// A button to `screen`; the guarded one waits for the menu to take taps.
KindDef guardedGoButton(const char* screen);
KindDef goButton(const char* screen);
KindDef closeButton();
KindDef storeTitle();
KindDef shape(double alphaLo, double alphaHi);
KindDef sine();
KindDef menuBackdrop();
KindDef dragCamera();

// The backdrop every menu screen starts with.
void placeMenuBackdrop(World& w);
void mainRoomLayout(World& w);
// The backdrop and a way back to the main menu.
void plainMenuLayout(World& w);
void storeLayout(World& w);

}  // namespace mv

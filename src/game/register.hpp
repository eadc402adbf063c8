#pragma once
// One registration function per subsystem folder, each in its folder's
// kinds.cpp; game.cpp calls them all, then resolves names.
#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

class World;

void registerSession(KindRegistry& k, ScreenRegistry& s);
void registerRun(KindRegistry& k, ScreenRegistry& s);
void registerPlayer(KindRegistry& k, ScreenRegistry& s);
void registerZombies(KindRegistry& k, ScreenRegistry& s);
void registerStreet(KindRegistry& k, ScreenRegistry& s);
void registerProgress(KindRegistry& k, ScreenRegistry& s);
void registerPowerups(KindRegistry& k, ScreenRegistry& s);
void registerMenus(KindRegistry& k, ScreenRegistry& s);

// Process start, before the first screen's layout: the session controller.
void startSession(World& w);

// The run's answer to the app leaving the foreground (pause when it can).
void onAppBackground(World& w);

// The back key went down (session/back_key.cpp).
void onBackKey(World& w);

}  // namespace mv

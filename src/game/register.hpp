#pragma once
// One registration function per part of the game, each in the file that
// holds its kinds. game.cpp calls them all, in this order.
#include "engine/kinds.hpp"
#include "engine/screens.hpp"

namespace mv {

class World;

void registerDemo(KindRegistry& k, ScreenRegistry& s);
void registerProfile(KindRegistry& k, ScreenRegistry& s);
void registerAds(KindRegistry& k, ScreenRegistry& s);
void registerScreenFlow(KindRegistry& k, ScreenRegistry& s);
void registerStreetView(KindRegistry& k, ScreenRegistry& s);
void registerCountdown(KindRegistry& k, ScreenRegistry& s);
void registerDistanceHud(KindRegistry& k, ScreenRegistry& s);
void registerResults(KindRegistry& k, ScreenRegistry& s);
void registerPlayerForms(KindRegistry& k, ScreenRegistry& s);
void registerArsenal(KindRegistry& k, ScreenRegistry& s);
void registerFirearms(KindRegistry& k, ScreenRegistry& s);
void registerWeaponHud(KindRegistry& k, ScreenRegistry& s);
void registerZombies(KindRegistry& k, ScreenRegistry& s);
void registerSpawner(KindRegistry& k, ScreenRegistry& s);
void registerMines(KindRegistry& k, ScreenRegistry& s);
void registerRewards(KindRegistry& k, ScreenRegistry& s);
void registerChains(KindRegistry& k, ScreenRegistry& s);
void registerMenuButtons(KindRegistry& k, ScreenRegistry& s);
// Last: the rocket and its smoke name targets of other parts in their contacts.
void registerLateProjectiles(KindRegistry& k, ScreenRegistry& s);

// Process start, before the first screen's layout: the session controller.
void startSession(World& w);

// The run's answer to the app leaving the foreground (pause when it can).
void onAppBackground(World& w);

}  // namespace mv

#pragma once
// The session's kinds and screens: the session controller, the logo and
// loading screens, the main title, the ads and the game-service buttons.
// kinds.cpp names each once.
#include "engine/kinds.hpp"
#include "engine/screens.hpp"
#include "engine/world.hpp"

namespace mv {

void registerSession(KindRegistry& k, ScreenRegistry& s);

KindDef sessionCtrl();
KindDef logoCtrl();
KindDef logo();
KindDef loadingCtrl();
KindDef loadingLabel();
KindDef hints();
KindDef title();
KindDef interstitialCtrl();
KindDef signInButton();
KindDef serviceButton(bool board);
KindDef saveNotice();
// Screens of play, where no notice covers the street.
bool runScreen(std::string_view screen);

void logoLayout(World& w);
void loadingLayout(World& w);

}  // namespace mv

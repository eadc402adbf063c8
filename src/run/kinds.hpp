#pragma once
// The run's kinds and its screen: the street and the overlays over it, the
// camera shake, the countdown, the pause, the HUD and the results.
// kinds.cpp names each once.
#include <string_view>

#include "engine/kinds.hpp"
#include "engine/screens.hpp"
#include "engine/world.hpp"

namespace mv {

void registerRun(KindRegistry& k, ScreenRegistry& s);

KindDef street();
KindDef fade();
// The street overlay's design with its first alpha target and its low one.
KindDef streetOverlay(double fadeIn, double fadeOrigin);
KindDef darkening(double fadeTo);
// True while a `dark` overlay still veils the screen: one not told to go,
// or one fading out that is not yet mostly faded. What lies under a
// message takes no tap until then.
bool darkenedByMessage(const World& w);
KindDef darkStart();
KindDef shakeCtrl();
KindDef countdownDigit(std::string_view name);  // a row of the digits' table
KindDef pauseButton();
KindDef pauseMsg();
KindDef pauseContinueButton();
KindDef endButton();
KindDef distanceHud();
KindDef starHud();
KindDef healthHud();
KindDef dieMsg();
KindDef parseCtrl();
KindDef resultsContinueButton();
KindDef tapPrompt();

void levelLayout(World& w);

}  // namespace mv

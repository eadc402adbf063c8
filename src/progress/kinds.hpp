#pragma once
// Progress's kinds and screens: the star, the XP popups, the headshot
// banner, the chain controller and its banners, the XP bar, the rank-up
// screen, the balance counters, the confetti, the goals controller, the
// goal cards and their tick. kinds.cpp names each once.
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
KindDef chainBanner(std::string_view name);  // a row of the banner table
KindDef xpBar();
KindDef rankTitle();
KindDef explainRank();
KindDef bigRed();
KindDef flyingRedStar();
KindDef rankContinue();
KindDef balanceCounter(std::string_view name);  // star_menu_HUD or star_menu_HUD_2
KindDef confetti();
KindDef goalsCtrl();
KindDef goalCard(std::string_view name);  // a row of the goal table
KindDef goalTick();

// `n` confetti bits bursting from (x, y).
void burstConfetti(World& w, double x, double y, int n);

// Where the rank-up screen's pieces stand.
inline constexpr double kRankTitleY = 78, kExplainRankY = 238, kBigRedY = 412, kRankContinueY = 596;
// Where the balance counters stand on the menu screens (yellow, then red
// below it), as offsets from the display's top-left corner.
inline constexpr double kBalanceX = 135, kYellowBalanceY = 40, kRedBalanceY = 105;

void xpAndGoalsLayout(World& w);
void newRankLayout(World& w);
// The two balance counters, for the screens that show them.
void placeBalanceCounters(World& w);

}  // namespace mv

#pragma once
// The menus' kinds and screens: the buttons, the backdrop and its shapes,
// the store title, the drag camera of screens larger than the display, the
// main menu's messages, the options' switches, the credits, the store
// items and the Mavrok explanation, the pre-run bonus cards (built, offered
// on no screen: see bonus_cards.cpp) and the first-launch tutorial.
// kinds.cpp names each once.
#include <string_view>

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
KindDef menuBar();
KindDef dragCamera();
// The main menu's messages, the panels by their table row.
KindDef messageCtrl();
KindDef messagePanel(std::string_view name);
KindDef rateButton();
KindDef quitButton();
KindDef dismissButton();
KindDef continueButton3();
// Options and credits; the cards by their table row.
KindDef goreSwitch();
KindDef musicSwitch();
KindDef creditsTitle();
KindDef creditCard(std::string_view name);
// The tutorial; the lesson cards and step titles by their table row.
KindDef lessonCard(std::string_view name);
KindDef stepTitle(std::string_view name);
KindDef moveTarget();
KindDef tutorialPointer();
KindDef bottleMsg();
KindDef bottleCtrl();
KindDef tutFinish();
// A store item by its table row (store.cpp).
KindDef storeItem(std::string_view name);
KindDef mavrokMsg();
// The bonus cards, and their panels, title and caption, by table row.
KindDef bonusCard(std::string_view name);
KindDef bonusSlider(std::string_view name);

void mainRoomLayout(World& w);
// The backdrop and a way back to the main menu.
void plainMenuLayout(World& w);
// The title, the way back and the balances of both stores; then each
// store's items. The stores are taller than the display and scroll.
void storeLayout(World& w);
void weaponsLayout(World& w);
void mavrokLayout(World& w);
void optionsLayout(World& w);
void creditsLayout(World& w);
// The street, the player and the moving lesson.
void tutorialLayout(World& w);

inline constexpr double kStoreH = 880;
// The credits screen is taller than the display and scrolls by drag.
inline constexpr double kCreditsH = 1500;

}  // namespace mv

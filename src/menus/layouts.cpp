// What the menu screens hold when they start.
#include "game/menu.hpp"
#include "menus/kinds.hpp"
#include "progress/kinds.hpp"

namespace mv {

void mainRoomLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("sine", 0, w.screenH() / 2);
  w.create("title", 0, 110);
  w.create("MessageCtrl", 0, 0);
  // A tap reaches every button under it, and the messages lie over the
  // middle (x 194..784, y 174..500): only buttons that ignore taps while a
  // message is open stand there; the unguarded two stand below.
  w.create("play", 480, 300);
  w.create("weapons", 300, 415);
  w.create("options", 660, 415);
  w.create("btn_mavrok", 225, 565);
  w.create("btn_credits", 725, 565);
  w.create("close", 905, 55);
  w.create("sign_in", 480, 598);
  w.create("achievements", 895, 470);
  w.create("leaderboard", 895, 580);
  placeBalanceCounters(w);
}

void plainMenuLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("back", 120, 580);
}

void optionsLayout(World& w) {
  plainMenuLayout(w);
  w.create("gore", 0, 250);
  w.create("music", 0, 390);
  w.create("btn_credits", 840, 580);
}

// The title, then the cards down the tall screen; the two ways back stay
// on the display while it scrolls.
void creditsLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("txt_credits", 480, 100);
  const char* cards[] = {"txt_graphics", "txt_sound", "txt_music", "txt_code", "txt_name"};
  for (int i = 0; i < 5; ++i) w.create(cards[i], 0, 310 + 240 * i);
  w.create("menu_bar", 0, 0);
  w.create("back", 120, 580);
  w.create("back_options", 840, 580);
}

void storeLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("txt_store", 480, 70);
  w.create("menu_bar", 0, 0);
  w.create("back", 120, 580);
  placeBalanceCounters(w);
}

// Two columns on the gun store, one on the red-star store, rows 205 apart
// (clear of each other at the pulse's 1.15) below the title and the
// balances; the last row ends above the way back when scrolled down.
void weaponsLayout(World& w) {
  storeLayout(w);
  w.create("buy_642", 300, 255);
  w.create("buy_shotgun", 660, 255);
  w.create("buy_M4", 300, 460);
  w.create("buy_launcher", 660, 460);
  w.create("buy_P90", 300, 665);
  w.create("upgrade_health", 660, 665);
}

void mavrokLayout(World& w) {
  storeLayout(w);
  w.create("M60_buy", 480, 255);
  w.create("RPG_buy", 480, 460);
  w.create("Airstrike_buy", 480, 665);
}

}  // namespace mv

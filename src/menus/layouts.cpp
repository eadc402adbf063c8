// What the menu screens hold when they start.
#include "menus/kinds.hpp"
#include "progress/kinds.hpp"

namespace mv {

void placeMenuBackdrop(World& w) {
  w.create("menu_bg", 0, 0);
  for (int i = 0; i < 6; ++i) w.create("shapes", 0, 0);
  for (int i = 0; i < 6; ++i) w.create("white_shapes", 0, 0);
}

void mainRoomLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("sine", 0, w.screenH() / 2);
  w.create("title", 0, 110);
  w.create("MessageCtrl", 0, 0);
  w.create("play", 480, 300);
  w.create("weapons", 300, 415);
  w.create("btn_mavrok", 660, 415);
  w.create("options", 300, 515);
  w.create("btn_credits", 660, 515);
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

void storeLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("txt_store", 480, 70);
  w.create("back", 120, 580);
  placeBalanceCounters(w);
}

}  // namespace mv

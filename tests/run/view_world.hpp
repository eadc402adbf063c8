#pragma once
// A world with the session's, the run's and the menus' kinds (the street,
// overlays, shake, drag camera; the session controller on request), on a
// test screen of any size.
#include "support/part_world.hpp"

namespace mv::test {

struct ViewWorld : PartWorld {
  explicit ViewWorld(double w = kScreenW, double h = kScreenH, bool withCtrl = false)
      : PartWorld({registerSession, registerRun, registerMenus}, {.screenW = w, .screenH = h, .start = false}) {
    if (withCtrl) make("Ctrl");  // persistent: made before the screen, as at process start
    start();
  }
};

}  // namespace mv::test

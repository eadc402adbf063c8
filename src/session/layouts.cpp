// What the session's screens hold when they start: the logo and the
// loading screen.
#include "session/kinds.hpp"

namespace mv {

void logoLayout(World& w) {
  // The session controller normally exists already (process start); the
  // weapons and goals controllers load their files once, before the
  // tutorial or the first run, whoever else may have made them already.
  if (w.count("Ctrl") == 0) w.create("Ctrl", 0, 0);
  if (w.count("WepCtrl") == 0) w.create("WepCtrl", 0, 0);
  if (w.count("GoalsCtrl") == 0) w.create("GoalsCtrl", 0, 0);
  w.create("LogoCtrl", 0, 0);
  w.create("logo", w.screenW() / 2, w.screenH() / 2);
}

void loadingLayout(World& w) {
  w.create("menu_bg", 0, 0);
  w.create("LoadingCtrl", 0, 0);
  w.create("hints", 0, 290);
  w.create("loading", 0, 570);
}

}  // namespace mv

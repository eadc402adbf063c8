#include "progress/kinds.hpp"

#include "menus/kinds.hpp"

namespace mv {

void xpAndGoalsLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("xp_bar", 480, 110);
  w.create("headshot_20", 480, 250);
  w.create("mail_10", 480, 360);
  w.create("bottle_15", 480, 470);
  w.create("tap", 0, 585);
}

void registerProgress(KindRegistry& k, ScreenRegistry& s) {
  k.define("star", star());
  k.define("xp_5", xpPopup);
  k.define("xp_10", xpPopup);
  k.define("xp_15", xpPopup);
  k.define("headshot", headshotPopup());
  k.define("ChainCtrl", chainCtrl());

  s.add({"XP_and_Goals", kScreenW, kScreenH, xpAndGoalsLayout});
  s.add({"New_Rank", kScreenW, kScreenH, plainMenuLayout});
}

}  // namespace mv

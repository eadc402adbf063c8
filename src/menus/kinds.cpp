#include "menus/kinds.hpp"

namespace mv {

void registerMenus(KindRegistry& k, ScreenRegistry& s) {
  k.define("play", playButton());
  k.define("weapons", weaponsButton());
  k.define("store", guardedGoButton("Weapons"));
  k.define("options", guardedGoButton("Options"));
  k.define("btn_credits", goButton("Credits"));
  k.define("back", goButton("Main_Room"));
  k.define("back_options", goButton("Options"));
  k.define("btn_mavrok", goButton("Mavrok"));
  k.define("close", closeButton());
  k.define("txt_store", storeTitle());
  k.define("shapes", shape(0.2, 0.3));
  k.define("white_shapes", shape(0.01, 0.02));
  k.define("sine", sine());
  k.define("menu_bg", menuBackdrop());
  k.define("ScrollCtrl", dragCamera());

  s.add({"Main_Room", kScreenW, kScreenH, mainRoomLayout});
  s.add({"Weapons", kScreenW, kScreenH, storeLayout});
  s.add({"Mavrok", kScreenW, kScreenH, storeLayout});
  s.add({"Options", kScreenW, kScreenH, plainMenuLayout});
  s.add({"Credits", kScreenW, kScreenH, plainMenuLayout});
}

}  // namespace mv

/*
 * Binds the names that layouts and other kinds pass to `create` to the menu kinds' definitions,
 * then adds each menu screen with its size and the layout that fills it. Kinds refer to each other
 * through these same strings, so renaming one here means changing its `create`, `count` and
 * `setField` calls too.
 */
#include "menus/kinds.hpp"

namespace mv {

void registerMenus(KindRegistry& k, ScreenRegistry& s) {
  k.define("play", playButton());
  k.define("weapons", weaponsButton());
  // Guarded buttons ignore taps while `clickable()` is false; the plain `goButton` ones below act
  // regardless, so they must stand clear of message panels.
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
  k.define("menu_bar", menuBar());
  // The store title creates this by name on arrival, and the Mavrok message removes and recreates
  // it.
  k.define("ScrollCtrl", dragCamera());
  k.define("MessageCtrl", messageCtrl());
  // Passed without parentheses: the function takes the kind's name and finds its table row by it,
  // so the two spellings must match.
  k.define("daily_msg", messagePanel);
  k.define("rate_msg", messagePanel);
  k.define("sure_msg", messagePanel);
  k.define("yes_rate", rateButton());
  k.define("btn_later", dismissButton());
  k.define("yes_close", quitButton());
  k.define("no_close", dismissButton());
  k.define("continue_3", continueButton3());
  k.define("gore", goreSwitch());
  k.define("music", musicSwitch());
  k.define("txt_credits", creditsTitle());
  k.define("txt_graphics", creditCard);
  k.define("txt_sound", creditCard);
  k.define("txt_music", creditCard);
  k.define("txt_code", creditCard);
  k.define("txt_name", creditCard);
  k.define("tut_moving", lessonCard);
  k.define("tut_shooting", lessonCard);
  k.define("text_moving", stepTitle);
  k.define("text_shooting", stepTitle);
  k.define("move_target", moveTarget());
  k.define("pointer", tutorialPointer());
  k.define("bottle_msg", bottleMsg());
  k.define("bottleCtrl", bottleCtrl());
  k.define("tut_finish", tutFinish());
  k.define("buy_642", storeItem);
  k.define("buy_shotgun", storeItem);
  k.define("buy_M4", storeItem);
  k.define("buy_launcher", storeItem);
  k.define("buy_P90", storeItem);
  k.define("upgrade_health", storeItem);
  k.define("M60_buy", storeItem);
  k.define("RPG_buy", storeItem);
  k.define("Airstrike_buy", storeItem);
  k.define("mavrok_msg", mavrokMsg());
  // Each card sets fields on the other and on the four sliders below by name.
  k.define("choose_pack", bonusCard);
  k.define("choose_armor", bonusCard);
  k.define("pack_info", bonusSlider);
  k.define("armor_info", bonusSlider);
  k.define("title_choose_up", bonusSlider);
  k.define("choose_text", bonusSlider);

  s.add({"Main_Room", kScreenW, kScreenH, mainRoomLayout});
  s.add({"Weapons", kScreenW, kStoreH, weaponsLayout});
  s.add({"Mavrok", kScreenW, kStoreH, mavrokLayout});
  s.add({"Options", kScreenW, kScreenH, optionsLayout});
  // The height bounds the scroll: the fifth card stands at 310 + 240 * 4 = 1270, inside 1500.
  s.add({"Credits", kScreenW, kCreditsH, creditsLayout});
  s.add({"Tutorial", kScreenW, kScreenH, tutorialLayout});
}

}  // namespace mv

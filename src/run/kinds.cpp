/*
 * Binds the run's kind names to their definitions and adds its screen, Level_1. The layout creates
 * the street, the player and EnviroCtrl.
 */
#include "run/kinds.hpp"

namespace mv {

void levelLayout(World& w) {
  w.create("street", 0, 0);
  // One tile width to the right; each tile jumps back here on reaching -960.
  w.create("street", 960, 0);
  w.create("player_main", 170, 340);
  w.create("EnviroCtrl", 0, 0);
}

void registerRun(KindRegistry& k, ScreenRegistry& s) {
  k.define("street", street());
  k.define("fade", fade());
  k.define("dark", darkening(0.96));
  k.define("dark_start", darkStart());
  k.define("ShakeCtrl", shakeCtrl());
  k.family("countdown");
  // Passed uncalled: the function receives the kind's name, so one serves all three digits.
  k.define("countdown_3", countdownDigit, {.family = "countdown"});
  k.define("countdown_2", countdownDigit, {.family = "countdown"});
  k.define("countdown_1", countdownDigit, {.family = "countdown"});
  k.define("pause_HUD", pauseButton());
  k.define("pause_msg", pauseMsg());
  k.define("continue_pause", pauseContinueButton());
  k.define("btn_end", endButton());
  k.define("distance_HUD", distanceHud());
  k.define("star_HUD", starHud());
  k.define("health_HUD", healthHud());
  k.define("die_msg", dieMsg());
  // Has to outlive Level_1, as it carries the run's experience into the rank screen.
  k.define("ParseCtrl", parseCtrl(), {.persistent = true});
  k.define("continue", resultsContinueButton());
  k.define("tap", tapPrompt());

  s.add({"Level_1", kScreenW, kScreenH, levelLayout});
}

}  // namespace mv

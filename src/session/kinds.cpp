/*
 * Binds the names that layouts pass to World::create to the session's kinds, and its two screen
 * names to a size and a layout function.
 */
#include "session/kinds.hpp"

namespace mv {

void registerSession(KindRegistry& k, ScreenRegistry& s) {
  k.define("Ctrl", sessionCtrl(), {.persistent = true});
  k.define("LogoCtrl", logoCtrl());
  k.define("logo", logo());
  k.define("LoadingCtrl", loadingCtrl());
  k.define("loading", loadingLabel());
  k.define("hints", hints());
  k.define("title", title());
  k.define("InterstitialCtrl", interstitialCtrl());
  k.define("sign_in", signInButton());
  k.define("achievements", serviceButton(false));
  k.define("leaderboard", serviceButton(true));
  k.define("save_notice", saveNotice(), {.persistent = true});

  s.add({"Logo", kScreenW, kScreenH, logoLayout});
  // runScreen compares against this same "Loading" string, so a rename has to reach both.
  s.add({"Loading", kScreenW, kScreenH, loadingLayout});
}

}  // namespace mv

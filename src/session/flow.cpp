#include "session/flow.hpp"

#include "engine/kinds.hpp"

namespace mv {

void runReset(GameState& g) {
  g.lvl_start = 1;
  g.lvl_missile = 0;
  g.stars_lvl = 0;
  g.hp = g.max_hp;
  g.stage = 0;
  g.new_rank = 0;
  g.xp_lvl = 0;
  g.dist_lvl = 0;
  g.paused = 0;
  g.is_airstrike = 0;
}

void refillAmmunition(GameState& g) {
  for (int n = 1; n <= 7; ++n) g.wepammo[n] = g.wepmaxammo[n];
}

void musicTo(World& w, std::string_view track) {
  w.audio().stopMusic();
  w.audio().playMusic(track, true);
}

bool tutorialAhead(const World& w) {
  // A game built without the tutorial's kinds (a trimmed test world) goes
  // to the menu.
  const auto& g = static_cast<const GameState&>(w.state());
  return g.played == 0 && g.tutorial == 1 && w.kinds().built("tut_finish");
}

bool onMobile(World& w) { return w.device().os() != OsKind::Other; }

void shakeCamera(World& w, double amount) {
  if (Entity* s = w.create("ShakeCtrl", 0, 0)) writeField(*s, "amt", amount);
}

void shakeCamera(World& w) { w.create("ShakeCtrl", 0, 0); }

void autoSignIn(World& w) {
  if (!onMobile(w)) return;
  auto& g = static_cast<GameState&>(w.state());
  if (g.try_ > 0 && g.has_tried == 0) {
    g.has_tried = 1;
    g.try_ -= 1;
    signInIfOnline(w);
  }
}

void signInIfOnline(World& w) {
  if (onMobile(w) && w.games().signInStatus() == 0 && w.device().online()) w.games().signIn();
}

void removeBanner(World& w) {
  if (onMobile(w)) w.ads().removeBanner();
}

}  // namespace mv

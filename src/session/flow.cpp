/*
 * Functions that act on the record or world they are given; autoSignIn decides whether an attempt
 * is due and leaves the signed-out and online checks to signInIfOnline.
 */
#include "session/flow.hpp"

#include "engine/kinds.hpp"
#include "game/helpers.hpp"
#include "game/weapon_numbers.hpp"
#include "player/state.hpp"

namespace mv {

void runReset(GameRecord& g) {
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

void refillAmmunition(GameRecord& g) {
  PlayerState& p = g.part<PlayerState>();
  // Weapon slots run from 1 to kWeapons inclusive; index 0 is left untouched.
  for (int n = 1; n <= kWeapons; ++n) p.wepammo[n] = p.wepmaxammo[n];
}

bool tutorialAhead(const World& w) {
  const GameRecord& g = recordOf(w);
  return g.played == 0 && g.tutorial == 1;
}

void autoSignIn(World& w) {
  if (!onMobile(w)) return;
  auto& g = recordOf(w);
  if (g.try_ > 0 && g.has_tried == 0) {
    // Marked before signInIfOnline looks at the connection, so an attempt made offline is used up
    // too.
    g.has_tried = 1;
    g.try_ -= 1;
    signInIfOnline(w);
  }
}

void signInIfOnline(World& w) {
  if (onMobile(w) && w.games().signInStatus() == 0 && w.device().online()) w.games().signIn();
}

}  // namespace mv

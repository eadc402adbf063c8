#include "game/takes_hits.hpp"

#include <algorithm>

namespace mv {

std::vector<ShotTaker*> ShotTaker::metBy(World& w, const Entity& projectile, const ShotTaker& self) {
  struct Met {
    ShotTaker* taker;
    double at;
    int order;
  };
  // Contacts run in creation order, but a bullet moves about 52 pixels a
  // frame, more than the gap between a shield and its zombie or a zombie
  // and the mailbox behind it: one frame's path can cross several takers,
  // and the one it reached first must get the shot whichever contact asks.
  std::vector<Met> met;
  int order = 0;
  for (Entity* e : w.everything()) {
    ++order;
    auto* t = dynamic_cast<ShotTaker*>(e);
    if (!t) continue;
    double at = w.sweepEntry(projectile, *t);
    if (at < 0) {
      if (t != &self) continue;
      at = 1;  // the contact found them touching at an edge: as late as can be
    }
    met.push_back({t, at, order});
  }
  std::sort(met.begin(), met.end(), [](const Met& a, const Met& b) {
    if (a.at != b.at) return a.at < b.at;
    if (a.taker->depth != b.taker->depth) return a.taker->depth < b.taker->depth;
    return a.order > b.order;
  });
  std::vector<ShotTaker*> out;
  out.reserve(met.size());
  for (const Met& m : met) out.push_back(m.taker);
  return out;
}

void ShotTaker::touchBaseball(Entity& ball) {
  if (!liveBaseball(ball)) return;
  for (ShotTaker* t : metBy(world(), ball, *this)) {
    if (!t->takeBaseball()) continue;
    t->tookBaseball(ball);
    useUp(ball);
    return;
  }
}

void ShotTaker::touchBullet(Entity& bullet) {
  if (!liveBullet(bullet)) return;
  const int type = bulletType(bullet);
  for (ShotTaker* t : metBy(world(), bullet, *this)) {
    if (!t->takeBullet(type)) continue;
    t->tookBullet(bullet);
    if (t->stopsBullets()) useUp(bullet);
    else writeField(bullet, "candmg", 0.0);
    return;
  }
}

}  // namespace mv

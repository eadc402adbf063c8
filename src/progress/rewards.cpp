/*
 * Creates the in-run reward entities by kind name and returns the new entity or null, so callers
 * check the result before using it.
 */
#include "progress/rewards.hpp"

namespace mv {

Entity* giveStar(World& w, double x, double y, double add) {
  Entity* s = w.create("star", x, y);
  if (s) writeField(*s, "add", add);  // null in worlds where "star" is only a stand-in
  return s;
}

Entity* giveXp(World& w, double x, double y, int amount) {
  switch (amount) {
    case 5: return w.create("xp_5", x, y);
    case 10: return w.create("xp_10", x, y);
    case 15: return w.create("xp_15", x, y);
    default: return nullptr;
  }
}

Entity* showHeadshot(World& w) {
  // A headshot made while a banner exists brings no second star or XP.
  if (w.count("headshot") > 0) return nullptr;
  return w.create("headshot", -2000, w.screenH() / 2);
}

}  // namespace mv

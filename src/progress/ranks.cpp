/*
 * Works out rank thresholds and applies, saves and formats the rank. rankUp changes only the
 * record, so saveRank must follow with withThreshold true to store the new threshold and the
 * queued star.
 */
#include "progress/ranks.hpp"

#include <cmath>

#include "engine/helpers.hpp"

namespace mv {

double nextThreshold(double nextXp) {
  // x 19 / 10 rather than x 1.9: 1.9 has no exact double, and a threshold
  // of 800 must lead to 1520, not 1521.
  return std::ceil(nextXp * 19 / 10);
}

void rankUp(GameRecord& g) {
  g.xp = 1;
  g.new_rank = 1;
  // With three stars already queued, the rank still rises but no star is added.
  if (g.stars_to_get < kMaxStarsQueued) g.stars_to_get += 1;
  g.next_xp = nextThreshold(g.next_xp);
  g.rank += 1;
}

// The tolerance keeps a tiny rounding excess from raising the result by one.
double xpToNextRank(const GameRecord& g) { return std::ceil(g.next_xp - g.xp - kTolerance); }

void saveRank(World& w, const GameRecord& g, bool withThreshold) {
  if (withThreshold)
    w.storage().write("init.ini", "Main",
                      {{"xp", g.xp}, {"rank", g.rank}, {"next_xp", g.next_xp}, {kStarsOwedKey, g.stars_to_get}});
  else w.storage().write("init.ini", "Main", {{"xp", g.xp}, {"rank", g.rank}});
}

std::string_view rankFont(double rank) {
  if (rank < 100) return "hud_bigger";
  if (rank < 1000) return "hud_big";
  return "hud_mid";
}

}  // namespace mv
